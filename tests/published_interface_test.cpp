// The published interface as the designer's inspector lists it, and the
// writer leaving untouched anchors, limits and handlers out of stored forms.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>
#include <kelhead/stored/StandInForm.h>

#include "DesignDocument.h"
#include "PropertyRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// Gathers the Path of each row BuildInspectorRows gives for the component, in the order the rows
// come.
std::vector<std::string> TopLevelNames(TPersistent* component, TComponent* root) {
  std::vector<std::string> names;
  for (const TInspectorRow& row : BuildInspectorRows(component, root)) names.push_back(row.Path);
  return names;
}

TEST(PublishedInterfaceTest, TheInspectorListsTheHeadLabelsWholeInterfaceInPublishedOrder) {
  auto document = TDesignDocument::OpenBuiltIn();
  TComponent* head = document->FindComponent("KelHeadLabel1");
  ASSERT_NE(head, nullptr);
  const std::vector<std::string> names = TopLevelNames(head, document->Form());
  // After the placement every control publishes, the label's own list.
  const std::vector<std::string> own = {
      "Alignment", "Align",          "AutoBounds",       "BoundLines",      "BoundColor",    "FormMove",
      "Glyph",     "Glyph2x",        "GlyphMode",        "Gradient",        "Margin",        "NumGlyphs",
      "Spacing",   "SubCaption",     "DblClickMaximize", "DimInactive",     "WindowButtons", "WindowMenu",
      "Anchors",   "BiDiMode",       "Caption",          "Constraints",     "Enabled",       "FocusControl",
      "Font",      "ParentBiDiMode", "ParentFont",       "ParentShowHint",  "PopupMenu",     "ShowHint",
      "OnClick",   "OnDblClick",     "OnGlyphClick",     "OnGlyphDblClick", "OnDragDrop",    "OnDragOver",
      "OnEndDrag", "OnMouseDown",    "OnMouseUp",        "OnMouseMove",     "OnStartDrag"};
  // The ASSERT_GE guards the iterator arithmetic below: with fewer names than own's 41 entries,
  // names.end() minus 41 would point before the start.
  ASSERT_GE(names.size(), own.size());
  EXPECT_EQ(names.front(), "About");
  // Only the last 41 names are compared with own, so what lies between About and that tail is not
  // fixed here. With 60 names, for example, entries 19 to 59 must equal own in order.
  EXPECT_EQ(std::vector<std::string>(names.end() - std::ptrdiff_t(own.size()), names.end()), own);

  const std::vector<std::string> lines = InspectorLines(BuildInspectorRows(head, document->Form()));
  // These rows show the defaults the inspector displays for an untouched label: anchors left and
  // top, every constraint zero, and an unassigned handler as an empty value after the equals sign.
  for (const char* row : {"Anchors = [akLeft,akTop]", "Constraints.MaxHeight = 0", "Constraints.MaxWidth = 0",
                          "Constraints.MinHeight = 0", "Constraints.MinWidth = 0", "OnMouseDown = "})
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row;
}

TEST(PublishedInterfaceTest, TheInspectorListsTheFormsWindowStateAndResizeBorder) {
  auto document = TDesignDocument::OpenBuiltIn();
  const std::vector<std::string> names = TopLevelNames(document->Form(), document->Form());
  const auto position = std::find(names.begin(), names.end(), "Position");
  ASSERT_NE(position, names.end());
  // Takes Position and at most the three names after it, so the four must sit together and in this
  // order.
  EXPECT_EQ(std::vector<std::string>(position, std::min(position + 4, names.end())),
            (std::vector<std::string>{"Position", "ResizeBorder", "Scaled", "WindowState"}));
  const std::vector<std::string> lines = InspectorLines(BuildInspectorRows(document->Form(), document->Form()));
  for (const char* row : {"ResizeBorder = 0", "WindowState = wsNormal"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row;
}

// A stored form holds the header label's events in published order, whatever
// order the text it was read from gave them.
TEST(PublishedInterfaceTest, TheHeadLabelsEventsAreStoredInPublishedOrder) {
  // The order the header label publishes its events in, which the writer must reproduce.
  const std::vector<std::string> published = {"OnClick",    "OnDblClick",  "OnGlyphClick", "OnGlyphDblClick",
                                              "OnDragDrop", "OnDragOver",  "OnEndDrag",    "OnMouseDown",
                                              "OnMouseUp",  "OnMouseMove", "OnStartDrag"};
  std::string text = "object F: TEventsForm\n  object H: TKelHeadLabel\n";
  // Handlers are written into the source text in reverse, so a stored result in published order
  // shows that the writer reorders them instead of keeping the read order.
  for (auto it = published.rbegin(); it != published.rend(); ++it) text += "    " + *it + " = Handle" + *it + "\n";
  text += "  end\nend\n";
  TComponent owner(nullptr);
  TStandInForm form(&owner, text, "events.txt");
  const std::string written = WriteComponent(&form);
  std::vector<std::string> stored;
  // Each event line of the nested label is indented four spaces and starts with On.
  for (std::size_t at = written.find("    On"); at != std::string::npos; at = written.find("    On", at + 1))
    stored.push_back(written.substr(at + 4, written.find(' ', at + 4) - at - 4));
  EXPECT_EQ(stored, published) << written;
}

TEST(PublishedInterfaceTest, StandardControlsPublishAnchorsConstraintsAndMouseAndDragEvents) {
  TForm form(nullptr);
  TControl* controls[] = {new TLabel(&form), new TEdit(&form), new TPanel(&form)};
  for (TControl* c : controls) {
    SCOPED_TRACE(c->ClassInfo().Name);
    // Only the published declaration is checked here, through FindProp on each control's class
    // info, not any stored or shown value.
    for (const char* name : {"Anchors", "Constraints", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
                             "OnMouseMove", "OnMouseUp", "OnStartDrag"})
      EXPECT_NE(c->ClassInfo().FindProp(name), nullptr) << name;
  }
}

TEST(PublishedInterfaceTest, DefaultsAreNotStoredAndSetValuesAre) {
  TForm form(nullptr);
  form.SetName("F");
  TControl* controls[] = {new TKelHeadLabel(&form), new TLabel(&form), new TEdit(&form), new TPanel(&form)};
  // The counter names the controls C1 to C4, giving each a distinct name before it is written.
  int n = 0;
  for (TControl* c : controls) {
    c->SetName("C" + std::to_string(++n));
    c->SetParent(&form);
    c->SetCaption("x");  // the plain label sizes itself to it now, as it will when read
  }
  const std::string plain = WriteComponent(&form);
  // When untouched, none of these may appear in the written form. OnMouse covers OnMouseDown,
  // OnMouseUp and OnMouseMove, and OnDrag covers OnDragDrop and OnDragOver.
  for (const char* name : {"Anchors", "Constraints", "OnMouse", "OnDrag", "OnEndDrag", "OnStartDrag"})
    EXPECT_EQ(plain.find(name), std::string::npos) << name << " in\n" << plain;

  // Right-only anchors and a nonzero MaxHeight differ from the defaults, so both must now be
  // written for every control.
  for (TControl* c : controls) {
    c->SetAnchors(AnchorBit(akRight));
    c->Constraints()->SetMaxHeight(300);
  }
  const std::string changed = WriteComponent(&form);
  std::size_t count = 0;
  // Counts exact whole lines, one expected per control, so four controls give four.
  for (std::size_t at = changed.find("Anchors = [akRight]\n"); at != std::string::npos;
       at = changed.find("Anchors = [akRight]\n", at + 1))
    ++count;
  EXPECT_EQ(count, 4u) << changed;
  TComponent owner(nullptr);
  // Reading the changed text and writing it again must give the same text byte for byte, so
  // non-default anchors and limits survive a round trip unchanged.
  EXPECT_EQ(WriteComponent(ReadNewComponent(&owner, changed, "changed.txt")), changed);
}

}  // namespace
