#pragma once
// Recovery copies: the designer writes the stored form of a document with
// unsaved changes a few seconds after each change, so that a crash loses at
// most those seconds; the next start for the same document offers it back.
//
// The copies live under the user's state folder ($XDG_STATE_HOME, else
// ~/.local/state), in kelhead-designer/recovery/, one per document, named by
// a hash of the document's absolute path. Not beside the document: its folder
// may be read-only or shared, a stray file there would surprise the user, and
// the built-in layout has no folder at all.
//
// A copy starts with a short header, then the form text unchanged:
//
//   kelhead-designer recovery copy
//   pid 1234
//   document /home/me/forms/main.txt      (empty for the built-in layout)
//   <empty line>
//   object MainForm: TMainForm ...

#include <optional>
#include <string>

// The folder recovery copies go to, from the environment.
std::string RecoveryFolder();

struct TRecoveredCopy {
  std::string Text;  // the stored form
  long Pid = 0;      // the designer that wrote it
};

class TRecoveryFile {
 public:
  // documentPath: the document's file, empty for the built-in layout.
  explicit TRecoveryFile(const std::string& documentPath, const std::string& folder = RecoveryFolder());

  const std::string& Path() const { return FPath; }

  // Replaces the copy through a temporary file, so a crash while writing
  // leaves the previous copy whole. EDesignError when it cannot be written.
  void Write(const std::string& formText) const;
  // The copy left for this document, if any: nothing when there is none,
  // when it is unreadable or for another document, and when the designer
  // that wrote it is still running (it is that one's, not left behind).
  std::optional<TRecoveredCopy> Read() const;
  // Removes the copy; nothing happens when there is none.
  void Remove() const;

 private:
  std::string FDocument;
  std::string FPath;
};

// Save As: a file name given without an extension gets ".txt", the stored
// forms' own (a name ending in a dot counts as having one).
std::string WithFormExtension(const std::string& path);
