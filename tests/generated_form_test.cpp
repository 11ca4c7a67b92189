// A form class generated from a stored form (kelhead_add_form): its members
// are the form's components, its handlers are the ones the form binds, and
// the stored form is built in and registered under the class's name.

#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/Resources.h>
#include <kelhead/stored/FormText.h>

#include "AcceptedNamesBase.h"
#include "ClickFormBase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace kelhead;

namespace {

class TClickForm : public TClickFormBase {
 public:
  using TClickFormBase::TClickFormBase;
  void HeadGlyphClick(TObject* sender) override { Calls += "glyph from " + NameOf(sender) + ";"; }
  void HeadDblClick(TObject* sender) override { Calls += "double from " + NameOf(sender) + ";"; }

  std::string Calls;

 private:
  static std::string NameOf(TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    return component ? component->Name() : "?";
  }
};

TEST(GeneratedForm, MembersAreTheStoredComponents) {
  Application()->Initialize();
  TClickForm form(nullptr);
  EXPECT_EQ(form.ClassName(), "TClickForm");
  EXPECT_EQ(form.Caption(), "Generated");
  ASSERT_NE(form.Head, nullptr);
  ASSERT_NE(form.Note, nullptr);
  ASSERT_NE(form.Menu, nullptr);
  ASSERT_NE(form.Item, nullptr);
  EXPECT_EQ(form.Head->Caption(), "Head");
  EXPECT_EQ(form.Note->Caption(), "Note");
  EXPECT_EQ(form.Item->Caption(), "Item");
  EXPECT_EQ(form.Head->Owner(), &form);
}

TEST(GeneratedForm, BoundEventsCallTheDerivedClassesHandlers) {
  Application()->Initialize();
  TClickForm form(nullptr);
  form.Head->OnGlyphClick()(form.Head);
  form.Head->OnDblClick()(form.Head);
  form.Item->OnClick()(form.Item);
  EXPECT_EQ(form.Calls, "glyph from Head;double from Head;double from Item;");
  // The writer still sees the methods' names, as for a hand-written form.
  EXPECT_EQ(form.Head->OnGlyphClick().MethodName, "HeadGlyphClick");
  EXPECT_EQ(form.Item->OnClick().MethodName, "HeadDblClick");
}

TEST(GeneratedForm, TheStoredFormIsBuiltInAndRegisteredUnderTheClassName) {
  TClickFormBase::RegisterLayout();
  const auto registered = FindResource("TCLICKFORM");
  ASSERT_TRUE(registered);
  EXPECT_EQ(*registered, TClickFormBase::StoredLayout());
  EXPECT_NE(TClickFormBase::StoredLayout().find("OnGlyphClick = HeadGlyphClick"), std::string::npos);
}

TEST(GeneratedForm, ALayoutGivenInPlaceIsReadInstead) {
  Application()->Initialize();
  std::string text(TClickFormBase::StoredLayout());
  text.replace(text.find("'Head'"), 6, "'Other'");
  TClickForm form(nullptr, text, "other.txt");
  EXPECT_EQ(form.Head->Caption(), "Other");
  // A broken layout names the source given, with line and column.
  text.replace(text.find("object Note"), 11, "objekt Note");
  try {
    TClickForm broken(nullptr, text, "broken.txt");
    FAIL() << "a broken layout was read";
  } catch (const EFormError& e) {
    EXPECT_EQ(e.File(), "broken.txt");
    EXPECT_GT(e.Pos().Line, 1);
  }
}

// Names a form may give that sit close to what C++, the standard library or
// the generated class itself use, and still make a class that compiles.
class TAcceptedNames : public TAcceptedNamesBase {
 public:
  using TAcceptedNamesBase::TAcceptedNamesBase;
  // Bound as TitleClick first, then as TITLECLICK and titleclick: declared
  // under the first spelling, or this override would not compile.
  void TitleClick(TObject*) override { Calls += "TitleClick;"; }
  void FName(TObject*) override { Calls += "FName;"; }
  void import(TObject*) override { Calls += "import;"; }
  void module(TObject*) override { Calls += "module;"; }
  void Linux(TObject*) override { Calls += "Linux;"; }
  void Close(TObject*) override { Calls += "Close;"; }

  std::string Calls;
};

TEST(GeneratedForm, MembersKeepTheFormsNamesBesideTheGeneratedCodesOwn) {
  Application()->Initialize();
  TAcceptedNames form(nullptr);
  const std::pair<const char*, TLabel * TAcceptedNamesBase::*> labels[] = {
      {"FCaption", &TAcceptedNamesBase::FCaption},
      {"caption", &TAcceptedNamesBase::caption},
      {"kelhead", &TAcceptedNamesBase::kelhead},
      {"std", &TAcceptedNamesBase::std},
      {"self", &TAcceptedNamesBase::self},
      {"sender", &TAcceptedNamesBase::sender},
      {"owner", &TAcceptedNamesBase::owner},
      {"sourceName", &TAcceptedNamesBase::sourceName},
      {"T", &TAcceptedNamesBase::T},
      {"c", &TAcceptedNamesBase::c},
      {"info", &TAcceptedNamesBase::info},
      {"final", &TAcceptedNamesBase::final},
      {"override", &TAcceptedNamesBase::override},
      {"Unix", &TAcceptedNamesBase::Unix},
      {"_lower", &TAcceptedNamesBase::_lower},
      {"EOF_", &TAcceptedNamesBase::EOF_},
      // Members of TForm, hidden in the form's class, not in TForm.
      {"Show", &TAcceptedNamesBase::Show},
      {"TForm", &TAcceptedNamesBase::TForm},
      {"Tag", &TAcceptedNamesBase::Tag},
  };
  for (const auto& [name, member] : labels) {
    ASSERT_NE(form.*member, nullptr) << name;
    EXPECT_EQ((form.*member)->Name(), name);
    EXPECT_EQ((form.*member)->Caption(), name);
  }
  // Layout and Field are also what the generated source calls its built-in
  // text and its field table: the members must not stand in for them.
  ASSERT_NE(form.Layout, nullptr);
  ASSERT_NE(form.Field, nullptr);
  EXPECT_EQ(form.Layout->Caption(), "Layout");
  EXPECT_EQ(form.Field->Caption(), "Field");
  EXPECT_EQ(TAcceptedNamesBase::StoredLayout().substr(0, 36), "object AcceptedNames: TAcceptedNames");
  EXPECT_EQ(form.Caption(), "Accepted names");
  // The class is complete, so the check the application makes compiles.
  static_assert(sizeof(TAcceptedNamesBase::CheckHandlersOf<TAcceptedNames>) > 0);
}

TEST(GeneratedForm, AHandlerKeepsTheSpellingOfItsFirstBinding) {
  Application()->Initialize();
  TAcceptedNames form(nullptr);
  EXPECT_EQ(form.Layout->OnClick().MethodName, "TitleClick");
  EXPECT_EQ(form.Field->OnClick().MethodName, "TitleClick");
  EXPECT_EQ(form.Item->OnClick().MethodName, "TitleClick");
  form.Layout->OnClick()(form.Layout);
  form.Field->OnClick()(form.Field);
  form.Item->OnClick()(form.Item);
  form.Layout->OnDblClick()(form.Layout);
  form.Layout->OnGlyphClick()(form.Layout);
  form.Layout->OnGlyphDblClick()(form.Layout);
  form.Field->OnDblClick()(form.Field);
  form.Field->OnGlyphClick()(form.Field);
  EXPECT_EQ(form.Calls, "TitleClick;TitleClick;TitleClick;FName;import;Linux;module;Close;");
}

}  // namespace
