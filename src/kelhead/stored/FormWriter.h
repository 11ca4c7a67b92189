#pragma once
// Writing components back as stored-form text.

#include <string>
#include <vector>

namespace kelhead {

class TComponent;

// Writes root and the components it owns, storing only values that differ from the defaults.
std::string WriteComponent(TComponent* root);
// Writes each of components (owned by root) with what it contains, one object
// after another: a copied selection, read back by ReadComponentsInto.
std::string WriteComponents(TComponent* root, const std::vector<TComponent*>& components);

}  // namespace kelhead
