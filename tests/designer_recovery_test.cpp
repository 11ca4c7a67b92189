// The designer's recovery copies and Save As naming: a copy written for a
// document is read back for that document only; opening the document, by
// any way, offers it once the designer that wrote it has gone (told by its
// start time, not its id alone); a designer writes and removes only its own
// copy, or one the user has answered for; a restored copy is an unsaved
// change to its file.

#include <kelhead/controls/Forms.h>
#include <kelhead/stored/FormWriter.h>

#include "DesignDocument.h"
#include "Recovery.h"
#include "RecoveryWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>

using namespace kelhead;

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

// This designer is process 100; the processes listed run, no others.
class TListedProcesses : public TProcessTable {
 public:
  TProcessStamp Me{100, 5000, "boot-b"};
  std::map<long, TRunningProcess> Running;

  // Runs once, the next time this designer names itself: as it stamps a copy
  // it is about to write.
  mutable std::function<void()> OnSelf;

  TProcessStamp Self() const override {
    if (OnSelf) std::exchange(OnSelf, nullptr)();
    return Me;
  }
  std::optional<TRunningProcess> Find(long pid) const override {
    const auto found = Running.find(pid);
    if (found == Running.end()) return std::nullopt;
    return found->second;
  }
};

// A designer that ended without saving: process 4242, which no longer runs.
const TProcessStamp Crashed{4242, 777, "boot-b"};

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

  // Puts a copy of text for path, written by writer, where the designer looks.
  void LeaveCopy(const std::string& path, const std::string& text, const TProcessStamp& writer = Crashed) const {
    TRecoveryFile(path, Folder).Write(text, writer);
  }
  std::string CopyOf(const std::string& path) const {
    const auto copy = TRecoveryFile(path, Folder).Read();
    return copy ? copy->Text : std::string("(none)");
  }

  fs::path Dir;
  std::string Document;
  std::string Folder;
  TListedProcesses Processes;
};

const char* const Changed =
    "object Sheet: TForm\n  Caption = 'Changed'\n  ClientHeight = 120\n  ClientWidth = 300\nend\n";

TEST(SaveAsNameTest, NameWithoutExtensionGetsTxt) {
  const struct {
    const char* Given;
    const char* Saved;
  } cases[] = {
      {"saved1", "saved1.txt"},     {"/home/me/forms.v2/saved1", "/home/me/forms.v2/saved1.txt"},
      {"saved1.txt", "saved1.txt"}, {"main.layout", "main.layout"},
      {"saved1.", "saved1."},       {".hidden", ".hidden.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithFormExtension(c.Given), c.Saved) << c.Given;
}

TEST_F(RecoveryTest, CopyIsReadBackForItsDocumentAndRemoved) {
  const TRecoveryFile recovery(Document, Folder);
  EXPECT_FALSE(recovery.Read());
  const TProcessStamp writer = SystemProcesses().Self();
  recovery.Write("object Changed: TForm\nend\n", writer);
  EXPECT_EQ(fs::path(recovery.Path()).parent_path(), fs::path(Folder));

  // Named by the document's absolute path, however it was given.
  const fs::path relative = fs::relative(Document, fs::current_path());
  const auto copy = TRecoveryFile(relative.string(), Folder).Read();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Text, "object Changed: TForm\nend\n");
  EXPECT_EQ(copy->Writer, writer);

  // Another document, and the built-in layout, have copies of their own.
  EXPECT_FALSE(TRecoveryFile((Dir / "forms" / "other.txt").string(), Folder).Read());
  EXPECT_FALSE(TRecoveryFile("", Folder).Read());
  TRecoveryFile("", Folder).Write("object BuiltIn: TForm\nend\n", writer);
  EXPECT_EQ(recovery.Read()->Text, "object Changed: TForm\nend\n");

  // Writing again replaces the copy, leaving no temporary file behind.
  recovery.Write("object Again: TForm\nend\n", writer);
  EXPECT_EQ(recovery.Read()->Text, "object Again: TForm\nend\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);

  recovery.Remove();
  EXPECT_FALSE(recovery.Read());
  EXPECT_FALSE(fs::exists(recovery.Path()));
  recovery.Remove();  // none left: nothing happens
}

TEST_F(RecoveryTest, HeaderNamesTheWriterOlderCopiesByIdAlone) {
  const TRecoveryFile recovery(Document, Folder);
  const std::string absolute = fs::absolute(Document).lexically_normal().string();
  const std::string rest = "\ndocument " + absolute + "\n\nobject A: TForm\nend\n";
  const struct {
    const char* Name;
    std::string Contents;
    std::optional<TProcessStamp> Writer;  // nothing: not read as this document's copy
  } cases[] = {
      {"this designer's header", "kelhead-designer recovery copy\npid 42 start 9876 boot 5c1e-77" + rest,
       TProcessStamp{42, 9876, "5c1e-77"}},
      {"an older designer's: the id alone", "kelhead-designer recovery copy\npid 42" + rest, TProcessStamp{42, {}, ""}},
      {"a later designer's, with more to say", "kelhead-designer recovery copy\npid 42 start 9876 seat 2" + rest,
       TProcessStamp{42, 9876, ""}},
      {"damaged values count as unknown", "kelhead-designer recovery copy\npid 4x2 start -3 boot" + rest,
       TProcessStamp{0, {}, ""}},
      {"a start time beyond any number", "kelhead-designer recovery copy\npid 42 start 99999999999999999999999" + rest,
       TProcessStamp{42, {}, ""}},
      {"for another document under the same name",
       "kelhead-designer recovery copy\npid 42\ndocument /elsewhere/sheet.txt\n\nobject A: TForm\nend\n",
       {}},
      {"no header", "object A: TForm\nend\n", {}},
      {"header cut short", "kelhead-designer recovery copy\npid 0\n", {}},
      {"no pid line", "kelhead-designer recovery copy" + rest, {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::create_directories(Folder);
    std::ofstream(recovery.Path(), std::ios::binary | std::ios::trunc) << c.Contents;
    const auto copy = recovery.Read();
    ASSERT_EQ(bool(copy), bool(c.Writer));
    if (copy) {
      EXPECT_EQ(copy->Writer, *c.Writer);
      EXPECT_EQ(copy->Text, "object A: TForm\nend\n");
    }
  }
}

TEST(RecoveryOfferTest, TheWritersStartTimeTellsWhetherItStillRuns) {
  TListedProcesses processes;  // this designer: 100, started at 5000
  processes.Running = {{100, {5000, "kelhead-designe"}},
                       {200, {7000, "kelhead-designe"}},
                       {300, {9, "bash"}},
                       {400, {std::nullopt, ""}}};
  const std::string document = "object A: TForm\nend\n";
  const struct {
    const char* Name;
    TProcessStamp Writer;
    bool SameAsDocument;
    TRecoveryOffer Expected;
  } cases[] = {
      {"another designer, running", {200, 7000, "boot-b"}, false, TRecoveryOffer::InUse},
      {"its id alive, but started at another time", {200, 6999, "boot-b"}, false, TRecoveryOffer::Offer},
      {"its id alive, started before the writer", {200, 7001, "boot-b"}, false, TRecoveryOffer::Offer},
      {"its id free: it has ended", {250, 7000, "boot-b"}, false, TRecoveryOffer::Offer},
      {"this designer itself", {100, 5000, "boot-b"}, false, TRecoveryOffer::None},
      {"an earlier designer under this one's id", {100, 4000, "boot-b"}, false, TRecoveryOffer::Offer},
      {"written before a reboot, same id and start", {200, 7000, "boot-a"}, false, TRecoveryOffer::Offer},
      {"its id alive, start unreadable", {400, 123, "boot-b"}, false, TRecoveryOffer::InUse},
      {"ended, nothing it would bring back", {250, 7000, "boot-b"}, true, TRecoveryOffer::None},
      {"ended, no id readable", {0, {}, ""}, false, TRecoveryOffer::Offer},
      {"older copy, its id free", {250, {}, ""}, false, TRecoveryOffer::Offer},
      {"older copy, a designer under its id", {200, {}, ""}, false, TRecoveryOffer::InUse},
      {"older copy, another program under its id", {300, {}, ""}, false, TRecoveryOffer::Offer},
      {"older copy under this designer's id", {100, {}, ""}, false, TRecoveryOffer::Offer},
      {"older copy under an id whose name is unreadable", {400, {}, ""}, false, TRecoveryOffer::InUse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecoveredCopy copy;
    copy.Text = c.SameAsDocument ? document : "object B: TForm\nend\n";
    copy.Writer = c.Writer;
    EXPECT_EQ(DecideRecovery(copy, document, processes), c.Expected);
  }
  EXPECT_EQ(DecideRecovery(std::nullopt, document, processes), TRecoveryOffer::None);

  // Without this boot's id a copy's boot tells nothing: the start time decides.
  processes.Me.Boot.clear();
  const struct {
    const char* Name;
    TProcessStamp Writer;
    TRecoveryOffer Expected;
  } unknownBoot[] = {
      {"another designer, running", {200, 7000, "boot-a"}, TRecoveryOffer::InUse},
      {"this designer itself", {100, 5000, "boot-a"}, TRecoveryOffer::None},
      {"its id alive, but started at another time", {200, 6999, "boot-a"}, TRecoveryOffer::Offer},
  };
  for (const auto& c : unknownBoot) {
    SCOPED_TRACE(std::string("this boot unknown: ") + c.Name);
    TRecoveredCopy copy;
    copy.Text = "object B: TForm\nend\n";
    copy.Writer = c.Writer;
    EXPECT_EQ(DecideRecovery(copy, document, processes), c.Expected);
  }
}

// Each way a window comes to show a document: the copy a crashed designer
// left for it is offered, and nothing before the user's answer touches it,
// neither a change nor a clean exit.
TEST_F(RecoveryTest, EveryWayOfOpeningOffersTheCopyLeftBehind) {
  const std::string other = (Dir / "forms" / "other.txt").string();
  std::ofstream(other) << Sheet;
  enum TBefore { Nothing, OtherChanged, BuiltIn };  // Nothing: the window starts with it (command line)
  const struct {
    const char* Name;
    TBefore ShownBefore;
    bool BuiltInOpened;
  } routes[] = {
      {"command line", Nothing, false},
      {"File > Open, another form with changes shown before", OtherChanged, false},
      {"File > Open, the built-in layout shown before", BuiltIn, false},
      {"command line, the built-in layout", Nothing, true},
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.Name);
    fs::remove_all(Folder);
    TRecoveryKeeper keeper(Folder, Processes);
    const std::string path = route.BuiltInOpened ? "" : Document;
    LeaveCopy(path, Changed);
    if (route.ShownBefore == OtherChanged) {
      // With unsaved changes of this designer's own, saved or discarded before File > Open goes on.
      const auto before = TDesignDocument::OpenFile(other);
      keeper.Open(*before);
      ASSERT_TRUE(keeper.Keep(*TDesignDocument::Recovered(*before, Changed, "edit")));
    } else if (route.ShownBefore == BuiltIn) {
      keeper.Open(*TDesignDocument::OpenBuiltIn());
    }
    const std::string ownCopy = keeper.Path();
    const auto document = route.BuiltInOpened ? TDesignDocument::OpenBuiltIn() : TDesignDocument::OpenFile(path);

    const auto& opened = keeper.Open(*document);
    EXPECT_EQ(opened.Offer, TRecoveryOffer::Offer);
    ASSERT_TRUE(opened.Copy);
    EXPECT_EQ(opened.Copy->Text, Changed);
    EXPECT_FALSE(opened.DocumentNewer);
    if (route.ShownBefore == OtherChanged) {
      EXPECT_FALSE(fs::exists(ownCopy)) << "the copy of the form shown before goes";
    }

    // Unanswered, a change keeps no copy over it and a clean exit leaves it.
    const auto changed =
        TDesignDocument::Recovered(*document, "object Sheet: TForm\n  Caption = 'Mine'\nend\n", "edit");
    EXPECT_FALSE(keeper.Keep(*changed));
    keeper.Forget();
    EXPECT_EQ(CopyOf(path), Changed);
    // Declined, it goes.
    keeper.Decline();
    EXPECT_EQ(CopyOf(path), "(none)");
  }

  // File > New: a new form has no file to name a copy after.
  TRecoveryKeeper keeper(Folder, Processes);
  EXPECT_EQ(keeper.Open(*TDesignDocument::NewForm()).Offer, TRecoveryOffer::None);
  EXPECT_TRUE(keeper.Keep(*TDesignDocument::NewForm()));
  EXPECT_EQ(keeper.Path(), "");
}

// What a window does with the copy once it has opened the document: it
// writes and removes its own copy, or one the user has answered for, and no
// other.
TEST_F(RecoveryTest, AWindowWritesAndRemovesOnlyItsOwnCopy) {
  const auto document = TDesignDocument::OpenFile(Document);
  const auto changed = TDesignDocument::Recovered(*document, Changed, "edit");
  const TProcessStamp otherDesigner{200, 7000, "boot-b"};
  Processes.Running[200] = {7000, "kelhead-designe"};

  {
    SCOPED_TRACE("kept by another designer still running");
    LeaveCopy(Document, "object Theirs: TForm\nend\n", otherDesigner);
    TRecoveryKeeper keeper(Folder, Processes);
    EXPECT_EQ(keeper.Open(*document).Offer, TRecoveryOffer::InUse);
    EXPECT_FALSE(keeper.Keep(*changed));
    keeper.Saved(*document);
    keeper.Forget();
    EXPECT_EQ(CopyOf(Document), "object Theirs: TForm\nend\n");
    // That designer saves, which removes its copy: the next change here keeps one.
    TRecoveryFile(Document, Folder).Remove();
    EXPECT_TRUE(keeper.Keep(*changed));
    EXPECT_EQ(CopyOf(Document), WriteComponent(changed->Form()));
    keeper.Forget();
    EXPECT_EQ(CopyOf(Document), "(none)");
  }
  {
    SCOPED_TRACE("File > Open of the form shown, its changes discarded");
    TRecoveryKeeper keeper(Folder, Processes);
    keeper.Open(*document);
    ASSERT_TRUE(keeper.Keep(*changed));
    EXPECT_EQ(keeper.Open(*TDesignDocument::OpenFile(Document)).Offer, TRecoveryOffer::None);
    EXPECT_EQ(CopyOf(Document), "(none)");
  }
  {
    SCOPED_TRACE("restored, then saved");
    LeaveCopy(Document, Changed);
    TRecoveryKeeper keeper(Folder, Processes);
    ASSERT_EQ(keeper.Open(*document).Offer, TRecoveryOffer::Offer);
    keeper.Restore(Changed);
    EXPECT_EQ(TRecoveryFile(Document, Folder).Read()->Writer, Processes.Me);
    EXPECT_TRUE(keeper.Keep(*changed));
    keeper.Saved(*changed);
    EXPECT_EQ(CopyOf(Document), "(none)");
  }
  {
    SCOPED_TRACE("restored, then the designer ends (its changes discarded)");
    LeaveCopy(Document, Changed);
    TRecoveryKeeper keeper(Folder, Processes);
    ASSERT_EQ(keeper.Open(*document).Offer, TRecoveryOffer::Offer);
    keeper.Restore(Changed);
    keeper.Forget();
    EXPECT_EQ(CopyOf(Document), "(none)");
  }
  {
    SCOPED_TRACE("one that cannot be restored is set aside, whole");
    LeaveCopy(Document, "object Sheet: TForm\n  Bogus = 1\nend\n");
    const std::string left = ReadAll(TRecoveryFile(Document, Folder).Path());
    TRecoveryKeeper keeper(Folder, Processes);
    ASSERT_EQ(keeper.Open(*document).Offer, TRecoveryOffer::Offer);
    const std::string aside = keeper.SetAside();
    ASSERT_NE(aside, "");
    EXPECT_EQ(ReadAll(aside), left);
    EXPECT_TRUE(keeper.Keep(*changed));  // the document's own copy is free again
    keeper.Forget();
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(CopyOf(Document), "(none)");
  }
  {
    SCOPED_TRACE("saved under another name: later copies are that file's");
    TRecoveryKeeper keeper(Folder, Processes);
    keeper.Open(*document);
    ASSERT_TRUE(keeper.Keep(*changed));
    const std::string renamed = (Dir / "forms" / "renamed.txt").string();
    const auto moved = TDesignDocument::Recovered(*document, Changed, "edit");
    moved->SaveAs(renamed);
    keeper.Saved(*moved);
    EXPECT_EQ(CopyOf(Document), "(none)");
    const auto changedAgain = TDesignDocument::Recovered(*moved, "object Sheet: TForm\nend\n", "edit");
    EXPECT_TRUE(keeper.Keep(*changedAgain));
    EXPECT_EQ(CopyOf(renamed), WriteComponent(changedAgain->Form()));
  }
}

// Two designers on one form, each with changes: the second tries to keep its
// copy just as the first has looked and found the slot free. Exactly one of
// them keeps a copy, and the copy there is that one's.
TEST_F(RecoveryTest, TwoDesignersNeverBothKeepACopy) {
  const auto document = TDesignDocument::OpenFile(Document);
  const auto mine = TDesignDocument::Recovered(*document, Changed, "edit");
  const auto theirs = TDesignDocument::Recovered(*document, "object Sheet: TForm\n  Caption = 'Theirs'\nend\n", "edit");
  TListedProcesses other;
  other.Me = {200, 7000, "boot-b"};
  other.Running[100] = {5000, "kelhead-designe"};
  Processes.Running[200] = {7000, "kelhead-designe"};
  TRecoveryKeeper first(Folder, Processes), second(Folder, other);
  ASSERT_EQ(first.Open(*document).Offer, TRecoveryOffer::None);
  ASSERT_EQ(second.Open(*document).Offer, TRecoveryOffer::None);

  std::future<bool> secondKept;
  Processes.OnSelf = [&] {
    secondKept = std::async(std::launch::async, [&] { return second.Keep(*theirs); });
    // Held off by the first one's lock it cannot end before the first writes.
    secondKept.wait_for(std::chrono::milliseconds(300));
  };
  const bool firstKept = first.Keep(*mine);
  ASSERT_TRUE(secondKept.valid());
  const bool secondDid = secondKept.get();
  EXPECT_NE(firstKept, secondDid);
  EXPECT_EQ(CopyOf(Document), WriteComponent((firstKept ? mine : theirs)->Form()));
}

// While one designer asks its user about a copy left behind, another designer
// on the same form restores it, which makes the copy its own: the first
// one's answer leaves that copy alone.
TEST_F(RecoveryTest, AnAnswerLeavesACopyAnotherDesignerTookMeanwhile) {
  const auto document = TDesignDocument::OpenFile(Document);
  const char* const Taken = "object Sheet: TForm\n  Caption = 'Taken'\nend\n";
  TListedProcesses other;
  other.Me = {200, 7000, "boot-b"};
  Processes.Running[200] = {7000, "kelhead-designe"};
  for (const char* answer : {"decline", "restore", "set aside"}) {
    SCOPED_TRACE(answer);
    LeaveCopy(Document, Changed);
    TRecoveryKeeper first(Folder, Processes), second(Folder, other);
    ASSERT_EQ(first.Open(*document).Offer, TRecoveryOffer::Offer);
    ASSERT_EQ(second.Open(*document).Offer, TRecoveryOffer::Offer);
    second.Restore(Taken);
    if (answer == std::string("decline")) {
      first.Decline();
    } else if (answer == std::string("restore")) {
      EXPECT_THROW(first.Restore(Changed), EDesignError);
    } else {
      EXPECT_EQ(first.SetAside(), "");
    }
    EXPECT_EQ(CopyOf(Document), Taken);
    EXPECT_EQ(TRecoveryFile(Document, Folder).Read()->Writer, other.Me);
    second.Forget();
  }
}

TEST_F(RecoveryTest, ACopyOlderThanTheSavedFormSaysSo) {
  LeaveCopy(Document, Changed);
  const auto copyWritten = fs::last_write_time(TRecoveryFile(Document, Folder).Path());
  fs::last_write_time(Document, copyWritten + std::chrono::seconds(5));
  const auto document = TDesignDocument::OpenFile(Document);
  TRecoveryKeeper keeper(Folder, Processes);
  const auto& opened = keeper.Open(*document);
  EXPECT_EQ(opened.Offer, TRecoveryOffer::Offer);
  EXPECT_TRUE(opened.DocumentNewer);
}

TEST(ProcStatTest, StartTimeIsTheTwentySecondField) {
  const struct {
    const char* Name;
    const char* Line;
    std::optional<TProcStat> Expected;
  } cases[] = {
      {"running", "123 (kelhead-designe) S 1 123 123 0 -1 4194560 1 0 0 0 5 2 0 0 20 0 3 0 98765 1000 50 18446744",
       TProcStat{false, 98765}},
      {"a name with spaces and parentheses",
       "123 (a) S 1 (b) R 1 123 123 0 -1 4194560 1 0 0 0 5 2 0 0 20 0 3 0 4321 1000", TProcStat{false, 4321}},
      {"a zombie", "123 (x) Z 1 123 123 0 -1 4194560 1 0 0 0 5 2 0 0 20 0 3 0 55 0", TProcStat{true, 55}},
      {"dead", "123 (x) X 1 123 123 0 -1 4194560 1 0 0 0 5 2 0 0 20 0 3 0 56 0", TProcStat{true, 56}},
      {"dead, as older kernels say", "123 (x) x 1 123 123 0 -1 4194560 1 0 0 0 5 2 0 0 20 0 3 0 57 0",
       TProcStat{true, 57}},
      {"cut short before the start time", "123 (x) S 1 123 123 0 -1 4194560 1 0 0 0 5 2 0 0 20 0 3 0", {}},
      {"a start time that is no number", "123 (x) S 1 123 123 0 -1 4194560 1 0 0 0 5 2 0 0 20 0 3 0 5x 0", {}},
      {"no name", "123 S 1 123", {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto stat = ParseProcStat(c.Line);
    ASSERT_EQ(bool(stat), bool(c.Expected));
    if (stat) {
      EXPECT_EQ(stat->Ended, c.Expected->Ended);
      EXPECT_EQ(stat->Started, c.Expected->Started);
    }
  }
}

// The real process table: this process, a child running, the same child
// ended but not yet reaped (a zombie), and once reaped.
TEST(SystemProcessesTest, KnowsRunningProcessesByStartTime) {
  const TProcessTable& processes = SystemProcesses();
  const TProcessStamp self = processes.Self();
  EXPECT_EQ(self.Pid, long(::getpid()));
  ASSERT_TRUE(self.Started);
  EXPECT_FALSE(self.Boot.empty());
  // In clock ticks since boot: no later than now.
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  EXPECT_GT(*self.Started, 0u);
  EXPECT_LE(*self.Started, static_cast<unsigned long long>((uptime + 1) * double(::sysconf(_SC_CLK_TCK))));
  EXPECT_EQ(processes.Find(self.Pid)->Started, self.Started);

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char go;
    ::close(ready[1]);
    [[maybe_unused]] const auto got = ::read(ready[0], &go, 1);  // until the parent closes the pipe
    ::_exit(0);
  }
  ::close(ready[0]);
  const auto running = processes.Find(child);
  ASSERT_TRUE(running);
  ASSERT_TRUE(running->Started);
  EXPECT_GE(*running->Started, *self.Started);
  EXPECT_EQ(FindWriter({long(child), running->Started, self.Boot}, processes), TCopyWriter::Running);
  EXPECT_EQ(FindWriter({long(child), *running->Started + 1, self.Boot}, processes), TCopyWriter::Gone);

  ::close(ready[1]);
  // Ended, not reaped: a zombie until waited for.
  for (int i = 0; i < 200 && processes.Find(child); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(processes.Find(child)) << "a zombie is no running process";
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(processes.Find(child));
  EXPECT_FALSE(processes.Find(0));
  EXPECT_FALSE(processes.Find(-1));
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
  if (saved)
    ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
}

TEST_F(RecoveryTest, RestoredCopyIsAnUnsavedChangeToTheSameFile) {
  const auto opened = TDesignDocument::OpenFile(Document);
  ASSERT_FALSE(opened->Modified());
  const auto restored = TDesignDocument::Recovered(*opened, Changed, "recovery.txt");
  EXPECT_EQ(restored->FileName(), Document);
  EXPECT_EQ(restored->Form()->Caption(), "Changed");
  EXPECT_TRUE(restored->Modified());
  restored->SaveAs(restored->FileName());
  EXPECT_FALSE(restored->Modified());
  EXPECT_NE(ReadAll(Document).find("Caption = 'Changed'"), std::string::npos);

  EXPECT_THROW(TDesignDocument::Recovered(*opened, "object Sheet: TForm\n  Bogus = 1\nend\n", "recovery.txt"),
               std::exception);
}

// The recovery copy is written off the thread that handles input: handing
// over a change returns at once, even while the copy cannot be written (its
// lock held), and the copy then still holds the change before; the newest
// of the changes handed over meanwhile is the one written next.
TEST_F(RecoveryTest, WriterTakesAChangeAtOnceAndWritesTheNewest) {
  const auto document = TDesignDocument::OpenFile(Document);
  TRecoveryKeeper keeper(Folder, Processes);
  keeper.Open(*document);
  const std::string first = "object Sheet: TForm\n  Caption = 'First'\nend\n";
  const std::string second = "object Sheet: TForm\n  Caption = 'Second'\nend\n";
  const std::string third = "object Sheet: TForm\n  Caption = 'Third'\nend\n";
  {
    TRecoveryWriter writer(keeper);
    writer.Post(first, true);
    writer.Idle();
    EXPECT_EQ(CopyOf(Document), first);
    {
      const TRecoveryFile::TLock held = TRecoveryFile(Document, Folder).Lock();
      auto handedOver = std::async(std::launch::async, [&] {
        writer.Post(second, true);
        writer.Post(third, true);
      });
      const bool returned = handedOver.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
      EXPECT_TRUE(returned) << "handing a change over waited for the disk";
      EXPECT_EQ(CopyOf(Document), first) << "a crash now must leave the change before";
    }  // the lock goes; the writer goes on
    EXPECT_EQ(&writer.Idle(), &keeper);
    EXPECT_EQ(CopyOf(Document), third);
    // Back to the saved form: the copy goes.
    writer.Post(Sheet, false);
    writer.Idle();
    EXPECT_EQ(CopyOf(Document), "(none)");
    // Handed over just before the writer ends: written all the same.
    writer.Post(second, true);
  }
  EXPECT_EQ(CopyOf(Document), second);
}

// A designer that crashes between a change and the write of its copy leaves
// the copy of the change before, whole; one that crashes right after handing
// a change over leaves that one or the one before, never a part of either.
TEST_F(RecoveryTest, ACrashBeforeTheDeferredWriteLeavesTheChangeBefore) {
  const std::string before = "object Sheet: TForm\n  Caption = 'Before'\nend\n";
  const std::string last = "object Sheet: TForm\n  Caption = '" + std::string(200000, 'x') + "'\nend\n";
  for (const bool writeHeld : {true, false}) {
    SCOPED_TRACE(writeHeld ? "the write held up by the copy's lock" : "the write under way");
    fs::remove_all(Folder);
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The designer: a change written, then one handed over, then a crash.
      const auto document = TDesignDocument::OpenFile(Document);
      TRecoveryKeeper keeper(Folder, Processes);
      keeper.Open(*document);
      auto* writer = new TRecoveryWriter(keeper);  // never ended: the process crashes under it
      writer->Post(before, true);
      writer->Idle();
      char go = 0;
      if (::write(toParent[1], "w", 1) != 1 || ::read(toChild[0], &go, 1) != 1) ::_exit(3);
      writer->Post(last, true);
      if (writeHeld) std::this_thread::sleep_for(std::chrono::milliseconds(100));  // it waits on the lock
      ::kill(::getpid(), SIGKILL);
    }
    char written = 0;
    ASSERT_EQ(::read(toParent[0], &written, 1), 1);
    std::optional<TRecoveryFile::TLock> held;
    if (writeHeld) held.emplace(TRecoveryFile(Document, Folder).Lock());
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    held.reset();
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
    const std::string copy = CopyOf(Document);
    if (writeHeld)
      EXPECT_TRUE(copy == before) << copy.substr(0, 80);
    else
      EXPECT_TRUE(copy == before || copy == last) << copy.substr(0, 80);
  }
}

}  // namespace
