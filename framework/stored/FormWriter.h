#pragma once
// Writing components back as stored-form text.

#include <string>

class TComponent;

// Writes root and the components it owns, storing only values that differ from the defaults.
std::string WriteComponent(TComponent* root);
