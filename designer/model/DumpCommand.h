#pragma once
// kelhead-designer --dump: the inspector's rows of one component as text.

#include <ostream>
#include <string>

namespace kelhead {

// Opens formPath (empty: the built-in layout) in design mode without showing
// it and writes the rows of the component called name to out, one
// "Path = ValueText" per line. Returns 0, or 1 after a message on err.
int RunDump(const std::string& formPath, const std::string& name, std::ostream& out, std::ostream& err);

}  // namespace kelhead
