#pragma once
// Writing components back as stored-form text.

#include <string>
#include <unordered_map>
#include <vector>

namespace kelhead {

class TComponent;

// Writes root and the components it owns, storing only values that differ from the defaults.
std::string WriteComponent(TComponent* root);
// What each component holds in root's stored tree (its controls, a menu's
// items), each list in ownership order; root holds the rest.
using TStoredChildren = std::unordered_map<const TComponent*, std::vector<TComponent*>>;
TStoredChildren StoredChildren(TComponent* root);
// One component's first lines as WriteComponent writes them at its nesting
// level (root's is 0): its object line and its properties, without what it
// holds and its end line. Lets a caller that knows what changed write only that.
std::string WriteComponentHead(TComponent* c, int level);

// Writes each of components (owned by root) with what it contains, one object
// after another: a copied selection, read back by ReadComponentsInto.
std::string WriteComponents(TComponent* root, const std::vector<TComponent*>& components);

}  // namespace kelhead
