#pragma once
// The inspector's rows for one component: one per published property in
// published order (or all by name), with its Name after the designer-only
// entries that head the list (About), and group and set members as child rows.

#include <kelhead/design/PropertyEditors.h>

#include <memory>
#include <string>
#include <vector>

namespace kelhead {

struct TInspectorRow {
  std::string Path;  // dotted from the component: "Gradient.StartColor"
  std::unique_ptr<TPropertyEditor> Editor;
  std::vector<TInspectorRow> Children;  // sub-properties, when the editor has them
};

// byName sorts each level by name; otherwise the published order is kept.
std::vector<TInspectorRow> BuildInspectorRows(TPersistent* component, TComponent* root, bool byName = false);

// Events (OnClick ...) go on the inspector's events page, the rest on its
// properties page.
bool IsEventRow(const TInspectorRow& row);

// Every row, children after their group, as "Path = ValueText".
std::vector<std::string> InspectorLines(const std::vector<TInspectorRow>& rows);

// After an inspector edit: every control on root that sizes itself to its
// content does so now, as it will when the saved form is opened again, so
// the surface shows that size already (a new font alone resizes nothing).
void SizeControlsToContent(TComponent* root);
// The same after an inspector edit of one component: only it and the
// controls it holds can have new content (its caption, its font, the font
// they take from it), so only they size themselves again.
void SizeEditedToContent(TComponent* edited);

}  // namespace kelhead
