// The designer's recovery copies and Save As naming: a copy written for a
// document is read back for that document only, and only once the designer
// that wrote it has gone; a restored copy is an unsaved change to its file.

#include "Recovery.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DesignDocument.h"
#include "controls/Forms.h"
#include "stored/FormWriter.h"

namespace {

namespace fs = std::filesystem;

const char* const Sheet =
    "object Sheet: TForm\n"
    "  Caption = 'Sheet'\n"
    "  ClientHeight = 120\n"
    "  ClientWidth = 300\n"
    "end\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::path(testing::TempDir()) / ("kelhead-recovery-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir / "forms");
    Document = (Dir / "forms" / "sheet.txt").string();
    std::ofstream(Document) << Sheet;
    Folder = (Dir / "state").string();
  }
  void TearDown() override { fs::remove_all(Dir); }

  fs::path Dir;
  std::string Document;
  std::string Folder;
};

TEST(SaveAsNameTest, NameWithoutExtensionGetsTxt) {
  const struct {
    const char* Given;
    const char* Saved;
  } cases[] = {
      {"saved1", "saved1.txt"},
      {"/home/me/forms.v2/saved1", "/home/me/forms.v2/saved1.txt"},
      {"saved1.txt", "saved1.txt"},
      {"main.layout", "main.layout"},
      {"saved1.", "saved1."},
      {".hidden", ".hidden.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithFormExtension(c.Given), c.Saved) << c.Given;
}

TEST_F(RecoveryTest, CopyIsReadBackForItsDocumentAndRemoved) {
  const TRecoveryFile recovery(Document, Folder);
  EXPECT_FALSE(recovery.Read());
  recovery.Write("object Changed: TForm\nend\n");
  EXPECT_EQ(fs::path(recovery.Path()).parent_path(), fs::path(Folder));

  // Named by the document's absolute path, however it was given.
  const fs::path relative = fs::relative(Document, fs::current_path());
  const auto copy = TRecoveryFile(relative.string(), Folder).Read();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Text, "object Changed: TForm\nend\n");
  EXPECT_EQ(copy->Pid, long(::getpid()));

  // Another document, and the built-in layout, have copies of their own.
  EXPECT_FALSE(TRecoveryFile((Dir / "forms" / "other.txt").string(), Folder).Read());
  EXPECT_FALSE(TRecoveryFile("", Folder).Read());
  TRecoveryFile("", Folder).Write("object BuiltIn: TForm\nend\n");
  EXPECT_EQ(recovery.Read()->Text, "object Changed: TForm\nend\n");

  // Writing again replaces the copy, leaving no temporary file behind.
  recovery.Write("object Again: TForm\nend\n");
  EXPECT_EQ(recovery.Read()->Text, "object Again: TForm\nend\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);

  recovery.Remove();
  EXPECT_FALSE(recovery.Read());
  EXPECT_FALSE(fs::exists(recovery.Path()));
  recovery.Remove();  // none left: nothing happens
}

TEST_F(RecoveryTest, CopyOfARunningDesignerOrAnotherDocumentOrDamagedIsNotOffered) {
  const TRecoveryFile recovery(Document, Folder);
  const std::string absolute = fs::absolute(Document).lexically_normal().string();
  const struct {
    const char* Name;
    std::string Contents;
    bool Offered;
  } cases[] = {
      {"left by a designer that has gone",
       "kelhead-designer recovery copy\npid 0\ndocument " + absolute + "\n\nobject A: TForm\nend\n", true},
      {"of a designer still running (this test's parent)",
       "kelhead-designer recovery copy\npid " + std::to_string(::getppid()) + "\ndocument " + absolute +
           "\n\nobject A: TForm\nend\n",
       false},
      {"for another document under the same name",
       "kelhead-designer recovery copy\npid 0\ndocument /elsewhere/sheet.txt\n\nobject A: TForm\nend\n", false},
      {"no header", "object A: TForm\nend\n", false},
      {"header cut short", "kelhead-designer recovery copy\npid 0\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::create_directories(Folder);
    std::ofstream(recovery.Path(), std::ios::binary | std::ios::trunc) << c.Contents;
    const auto copy = recovery.Read();
    EXPECT_EQ(bool(copy), c.Offered);
    if (copy) {
      EXPECT_EQ(copy->Text, "object A: TForm\nend\n");
    }
  }
}

TEST_F(RecoveryTest, FolderFollowsTheStateDirectory) {
  const char* saved = std::getenv("XDG_STATE_HOME");
  const std::string previous = saved ? saved : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_STATE_HOME", Folder.c_str(), 1);
  EXPECT_EQ(RecoveryFolder(), (fs::path(Folder) / "kelhead-designer" / "recovery").string());
  ::setenv("XDG_STATE_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(RecoveryFolder(), "/home/someone/.local/state/kelhead-designer/recovery");
  ::setenv("HOME", home.c_str(), 1);
  if (saved) ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
  else ::unsetenv("XDG_STATE_HOME");
}

TEST_F(RecoveryTest, RestoredCopyIsAnUnsavedChangeToTheSameFile) {
  const auto opened = TDesignDocument::OpenFile(Document);
  ASSERT_FALSE(opened->Modified());
  const std::string changed =
      "object Sheet: TForm\n  Caption = 'Changed'\n  ClientHeight = 120\n  ClientWidth = 300\nend\n";
  const auto restored = TDesignDocument::Recovered(*opened, changed, "recovery.txt");
  EXPECT_EQ(restored->FileName(), Document);
  EXPECT_EQ(restored->Form()->Caption(), "Changed");
  EXPECT_TRUE(restored->Modified());
  restored->SaveAs(restored->FileName());
  EXPECT_FALSE(restored->Modified());
  EXPECT_NE(ReadAll(Document).find("Caption = 'Changed'"), std::string::npos);

  EXPECT_THROW(TDesignDocument::Recovered(*opened, "object Sheet: TForm\n  Bogus = 1\nend\n", "recovery.txt"),
               std::exception);
}

}  // namespace
