/*
 * Keeps one designed form with its file name, a name for when there is none, and the stored text
 * it was opened or last saved as. The factories build the TDesignForm from file text, the built-in
 * layout or a blank form. Modified writes the form again and compares that with the saved text.
 * SaveAs writes beside the target and renames it into place, and only on success does it update
 * both the file name and the saved text. Recovered pairs new form text with the original's file
 * name and saved text.
 */
#include "DesignDocument.h"

#include <kelhead/core/SameText.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include "FormFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelhead {

std::string ReadFormFile(const std::string& path) {
  try {
    // File errors become EDesignError, so callers catch one design error type for a failed read.
    return ReadStoredFormFile(path);
  } catch (const EFormFileError& e) {
    throw EDesignError(e.what());
  }
}

namespace {

// What File > New starts from: an empty form of a useful size.
constexpr std::string_view NewFormText =
    "object Form1: TForm1\n"
    "  Left = 200\n"
    "  Top = 120\n"
    "  Caption = 'Form1'\n"
    "  ClientHeight = 300\n"
    "  ClientWidth = 400\n"
    "  Color = clBtnFace\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'Tahoma'\n"
    "  Font.Style = []\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "end\n";

}  // namespace

// The saved text comes from writing the form just built, not from the file read, so an unchanged
// form compares equal even when the file's spacing or order differs.
TDesignDocument::TDesignDocument(std::unique_ptr<TDesignForm> form, std::string fileName, std::string untitledName)
    : FForm(std::move(form)),
      FFileName(std::move(fileName)),
      FUntitledName(std::move(untitledName)),
      FSavedText(WriteComponent(FForm.get())) {}

TDesignDocument::TDesignDocument(std::unique_ptr<TDesignForm> form, std::string fileName, std::string untitledName,
                                 std::string savedText)
    : FForm(std::move(form)),
      FFileName(std::move(fileName)),
      FUntitledName(std::move(untitledName)),
      FSavedText(std::move(savedText)) {}

std::unique_ptr<TDesignDocument> TDesignDocument::Recovered(const TDesignDocument& original, std::string_view text,
                                                            const std::string& sourceName) {
  // The original's saved text is kept, so Modified is true whenever the recovered form differs
  // from what was last saved.
  return std::unique_ptr<TDesignDocument>(new TDesignDocument(std::make_unique<TDesignForm>(nullptr, text, sourceName),
                                                              original.FFileName, original.FUntitledName,
                                                              original.FSavedText));
}

std::unique_ptr<TDesignDocument> TDesignDocument::OpenFile(const std::string& path, const TReadOptions& options) {
  const std::string text = ReadFormFile(path);
  return std::unique_ptr<TDesignDocument>(
      new TDesignDocument(std::make_unique<TDesignForm>(nullptr, text, path, options), path, ""));
}

std::unique_ptr<TDesignDocument> TDesignDocument::OpenBuiltIn() {
  return std::unique_ptr<TDesignDocument>(new TDesignDocument(
      std::make_unique<TDesignForm>(nullptr, BuiltInLayout(), "TMAINFORM"), "", std::string(BuiltInName)));
}

std::unique_ptr<TDesignDocument> TDesignDocument::NewForm() {
  return std::unique_ptr<TDesignDocument>(
      new TDesignDocument(std::make_unique<TDesignForm>(nullptr, NewFormText, "Form1"), "", "Form1 (new form)"));
}

std::string TDesignDocument::DisplayName() const { return FFileName.empty() ? FUntitledName : FFileName; }

bool TDesignDocument::Modified() const {
  try {
    // The whole form is written again on each call; its cost grows with the form's size.
    return WriteComponent(FForm.get()) != FSavedText;
  } catch (const std::exception&) {
    return true;  // a form that cannot be written now is not the one saved
  }
}

void TDesignDocument::SaveAs(const std::string& path) {
  const std::string text = WriteComponent(FForm.get());
  // The temporary lies in the target's folder, so the rename stays on one file system and replaces
  // the old file in one step.
  const std::string temporary = path + ".saving-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw EDesignError("cannot write " + path);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    const std::string reason = ec.message();
    // The message is kept before remove reuses ec.
    std::filesystem::remove(temporary, ec);
    throw EDesignError("cannot write " + path + ": " + reason);
  }
  // Only reached after a successful rename, so a failed save leaves the file name and Modified as
  // they were.
  FFileName = path;
  FSavedText = text;
}

TComponent* TDesignDocument::FindComponent(std::string_view name) const {
  // The form's own name is checked first, in any case, before the components it owns.
  if (SameText(name, FForm->Name())) return FForm.get();
  return FForm->FindComponent(name);
}

}  // namespace kelhead
