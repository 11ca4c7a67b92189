#pragma once
// One opened form: where it came from, whether it has unsaved changes, and
// saving it as stored-form text.

#include "DesignForm.h"

#include <memory>
#include <string>
#include <string_view>

namespace kelhead {

class TDesignDocument {
 public:
  // Opens a stored form file; EDesignError when it cannot be read,
  // EFormError when it is malformed. options: what the reader may skip.
  static std::unique_ptr<TDesignDocument> OpenFile(const std::string& path, const TReadOptions& options = {});
  // Opens the demo's built-in layout; it has no file until saved.
  static std::unique_ptr<TDesignDocument> OpenBuiltIn();
  // An empty form, Form1, with no file until saved.
  static std::unique_ptr<TDesignDocument> NewForm();
  // The stored form text of a recovery copy in place of original's form:
  // the same file, with what was saved last still the saved state, so the
  // restored changes show as unsaved. EFormError when the text is malformed.
  static std::unique_ptr<TDesignDocument> Recovered(const TDesignDocument& original, std::string_view text,
                                                    const std::string& sourceName);

  TDesignForm* Form() const { return FForm.get(); }
  // Empty while the form has never been saved to a file.
  const std::string& FileName() const { return FFileName; }
  // A new form: never saved, and not the built-in layout either.
  bool IsNew() const { return FFileName.empty() && FUntitledName != BuiltInName; }
  std::string DisplayName() const;

  // True when the stored form would differ from what was opened or last
  // saved; a refused edit therefore changes nothing.
  bool Modified() const;
  // The same for the form's stored text, already written.
  bool Modified(std::string_view formText) const { return formText != FSavedText; }
  // Writes the stored form to path (through a temporary file), then
  // remembers path; EDesignError when it cannot be written.
  void SaveAs(const std::string& path);

  // The form itself or a component it owns, by name (any case); nullptr when absent.
  TComponent* FindComponent(std::string_view name) const;

 private:
  TDesignDocument(std::unique_ptr<TDesignForm> form, std::string fileName, std::string untitledName);
  TDesignDocument(std::unique_ptr<TDesignForm> form, std::string fileName, std::string untitledName,
                  std::string savedText);
  static constexpr std::string_view BuiltInName = "TMAINFORM (built-in layout)";

  std::unique_ptr<TDesignForm> FForm;
  std::string FFileName;
  std::string FUntitledName;  // shown while there is no file
  std::string FSavedText;
};

// The whole file, for stored forms; EDesignError when it cannot be read.
std::string ReadFormFile(const std::string& path);

}  // namespace kelhead
