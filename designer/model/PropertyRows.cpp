/*
 * Builds a component's inspector rows from its property editors, turns them into text lines, and
 * resizes controls after an edit. BuildInspectorRows puts a name editor into the editor list, and
 * RowsFor then sorts each level if asked and builds child rows for grouped properties, with dotted
 * paths. InspectorLines walks those rows depth first. The sizing functions walk down the control
 * tree.
 */
#include "PropertyRows.h"

#include <kelhead/controls/WinControl.h>
#include <kelhead/core/Component.h>
#include <kelhead/design/ComponentNameProperty.h>

#include "DesignForm.h"
#include "DesignNames.h"

#include <algorithm>

namespace kelhead {

namespace {

// editors is taken by value, so sorting it and moving editors out leave the caller's list alone;
// stable_sort keeps published order among equal names.
std::vector<TInspectorRow> RowsFor(std::vector<TPropertyEditorPtr> editors, const std::string& prefix, bool byName) {
  if (byName)
    std::stable_sort(editors.begin(), editors.end(), [](const TPropertyEditorPtr& a, const TPropertyEditorPtr& b) {
      return a->GetName() < b->GetName();
    });
  std::vector<TInspectorRow> rows;
  for (TPropertyEditorPtr& editor : editors) {
    TInspectorRow row;
    row.Path = prefix + editor->GetName();
    // Children are built while editor is still held, because it is moved into row only afterwards;
    // a row with Path "Gradient" gives its children paths such as "Gradient.StartColor".
    if (editor->GetAttributes() & paSubProperties)
      row.Children = RowsFor(editor->GetProperties(), row.Path + ".", byName);
    row.Editor = std::move(editor);
    rows.push_back(std::move(row));
  }
  return rows;
}

void AppendLines(const std::vector<TInspectorRow>& rows, std::vector<std::string>& out) {
  for (const TInspectorRow& row : rows) {
    // Each row comes before its children, so a group's line is followed by its members' lines.
    out.push_back(row.Path + " = " + row.Editor->GetValue());
    AppendLines(row.Children, out);
  }
}

}  // namespace

std::vector<TInspectorRow> BuildInspectorRows(TPersistent* component, TComponent* root, bool byName) {
  std::vector<TPropertyEditorPtr> editors = GetPropertyEditors(component, root);
  // Name comes right after the designer-only entries (About) that head the list.
  if (auto* named = dynamic_cast<TComponent*>(component)) {
    // The first entry that is not a designer-only Editor entry marks where Name goes; when every
    // entry is one, at is the end and Name goes last.
    const auto at = std::find_if(editors.begin(), editors.end(),
                                 [](const TPropertyEditorPtr& e) { return e->Prop().Type != TPropType::Editor; });
    // On a designed form, a name its saved file could not be opened with is refused too.
    auto* designed = dynamic_cast<TDesignForm*>(root);
    TPropertyEditorPtr name = designed ? TPropertyEditorPtr(std::make_unique<TDesignNameProperty>(named, designed))
                                       : std::make_unique<TComponentNameProperty>(named, root);
    editors.insert(at, std::move(name));
  }
  return RowsFor(std::move(editors), "", byName);
}

bool IsEventRow(const TInspectorRow& row) { return row.Editor->Prop().Type == TPropType::Event; }

std::vector<std::string> InspectorLines(const std::vector<TInspectorRow>& rows) {
  std::vector<std::string> lines;
  AppendLines(rows, lines);
  return lines;
}

void SizeControlsToContent(TComponent* root) {
  auto* window = dynamic_cast<TWinControl*>(root);
  if (!window) return;
  // Each control sizes itself before the controls it holds are visited, so outer controls size
  // before inner ones; a root that is not a TWinControl returns at once.
  for (TControl* c : window->Controls()) {
    c->SizeToContent();
    SizeControlsToContent(c);
  }
}

void SizeEditedToContent(TComponent* edited) {
  auto* control = dynamic_cast<TControl*>(edited);
  if (!control) return;  // a menu, a menu item: nothing on the form sizes itself to them
  control->SizeToContent();
  SizeControlsToContent(control);
}

}  // namespace kelhead
