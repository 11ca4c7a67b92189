#pragma once
// Reading a stored form into components.

#include <string>
#include <string_view>

#include "stored/FormText.h"

class TComponent;

// Reads text into root (whose class must match the stored root's): creates
// the children, applies values in stored order, binds events, resolves
// references, then calls Loaded. On any error raises EFormError and frees
// whatever it created.
void ReadComponent(TComponent* root, std::string_view text, const std::string& fileName);
// Creates a new root of the stored class (owned by owner) and reads it.
TComponent* ReadNewComponent(TComponent* owner, std::string_view text, const std::string& fileName);
