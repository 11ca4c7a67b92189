// Reading imperfect stored forms leniently: unknown properties, objects of
// unknown classes (with their whole body) and references to missing
// components are skipped, each reported once with its place, and the rest is
// read as usual. Without a skip callback the same forms fail exactly as before.

#include <kelhead/controls/StdCtrls.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>
#include <kelhead/stored/StandInForm.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

struct TCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Skips;    // "line:column: message", in reading order
  std::vector<std::string> Present;  // components read
  std::vector<std::string> Absent;   // components skipped
  std::string Written;               // a line the written form must hold
};

std::string Problem(const EFormError& e) {
  return std::to_string(e.Pos().Line) + ":" + std::to_string(e.Pos().Column) + ": " + e.Message();
}

const TCase Cases[] = {
    {"unknown property of the form and of a group",
     "object Sheet: TForm\n"
     "  Colour = clRed\n"
     "  Caption = 'Sheet'\n"
     "  Font.Weight = 700\n"
     "  object Title: TLabel\n"
     "    Caption = 'Title'\n"
     "  end\n"
     "end\n",
     {"2:3: unknown property \"Colour\" of TForm", "4:3: unknown property \"Weight\" of TFont"},
     {"Title"},
     {},
     "Caption = 'Sheet'"},
    {"unknown class with a body, children and a reference to it",
     "object Sheet: TForm\n"
     "  object Gauge: TGauge\n"
     "    Progress = 50\n"
     "    object Inner: TLabel\n"
     "    end\n"
     "  end\n"
     "  object Head: TKelHeadLabel\n"
     "    FocusControl = Gauge\n"
     "    Caption = 'Head'\n"
     "  end\n"
     "  object Field: TEdit\n"
     "  end\n"
     "end\n",
     {"2:3: unknown class TGauge", "8:20: unknown component Gauge"},
     {"Head", "Field"},
     {"Gauge", "Inner"},
     "Caption = 'Head'"},
};

TEST(LenientReadingTest, SkipsEachProblemOnceAndReadsTheRest) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> skipped;
    TReadOptions options;
    options.OnSkippable = [&](const EFormError& e) {
      EXPECT_EQ(e.File(), "sheet.txt");
      skipped.push_back(Problem(e));
      return true;
    };
    std::unique_ptr<TStandInForm> form;
    ASSERT_NO_THROW(form =
                        std::make_unique<TStandInForm>(nullptr, c.Text, "sheet.txt", TStandInMode::RunTime, options));
    EXPECT_EQ(skipped, c.Skips);
    for (const std::string& name : c.Present) EXPECT_NE(form->FindComponent(name), nullptr) << name;
    for (const std::string& name : c.Absent) EXPECT_EQ(form->FindComponent(name), nullptr) << name;
    EXPECT_NE(WriteComponent(form.get()).find(c.Written), std::string::npos) << WriteComponent(form.get());
  }
}

TEST(LenientReadingTest, StrictReadingFailsAtTheFirstProblemAsBefore) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    for (bool withDeclining : {false, true}) {
      // A callback that declines is the same as none: the problem is the error.
      TReadOptions options;
      int asked = 0;
      if (withDeclining)
        options.OnSkippable = [&](const EFormError&) {
          ++asked;
          return false;
        };
      try {
        TStandInForm form(nullptr, c.Text, "sheet.txt", TStandInMode::RunTime, options);
        ADD_FAILURE() << "read without an error";
      } catch (const EFormError& e) {
        EXPECT_EQ(std::string(e.what()), "sheet.txt:" + c.Skips.front());
      }
      EXPECT_EQ(asked, withDeclining ? 1 : 0);
    }
  }
}

TEST(LenientReadingTest, OnlySkippableProblemsAreOffered) {
  // A value of the wrong kind and a duplicate name stay errors even when
  // every problem offered is skipped.
  const std::string forms[] = {
      "object Sheet: TForm\n  Caption = 12\nend\n",
      "object Sheet: TForm\n  object A: TLabel\n  end\n  object A: TLabel\n  end\nend\n",
  };
  for (const std::string& text : forms) {
    int asked = 0;
    TReadOptions options;
    options.OnSkippable = [&](const EFormError&) {
      ++asked;
      return true;
    };
    EXPECT_THROW(TStandInForm(nullptr, text, "sheet.txt", TStandInMode::RunTime, options), EFormError) << text;
    EXPECT_EQ(asked, 0) << text;
  }
}

TEST(LenientReadingTest, WarningsNameThePlaceOfEachSkip) {
  std::ostringstream warnings;
  TStandInForm form(nullptr, Cases[1].Text, "sheet.txt", TStandInMode::RunTime, SkipWithWarnings(warnings));
  EXPECT_EQ(warnings.str(),
            "sheet.txt:2:3: warning: unknown class TGauge (skipped)\n"
            "sheet.txt:8:20: warning: unknown component Gauge (skipped)\n");
}

}  // namespace
