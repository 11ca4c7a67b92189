// A form class generated from a stored form (kelhead_add_form): its members
// are the form's components, its handlers are the ones the form binds, and
// the stored form is built in and registered under the class's name.

#include <gtest/gtest.h>

#include <string>

#include <kelhead/core/Resources.h>
#include <kelhead/stored/FormText.h>

#include "ClickFormBase.h"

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

}  // namespace
