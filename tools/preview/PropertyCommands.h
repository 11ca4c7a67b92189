#pragma once
// Commands that set a published property of a component on a shown form:
//
//   NAME.PROPERTY=VALUE      Label1.Caption=Ready
//                            KelHeadLabel1.SubCaption.Caption=Busy
//                            KelHeadLabel1.Enabled=False
//
// PROPERTY may reach into a group with dots. VALUE is taken as written for
// text properties, as a name or number for the others (True, clNavy, 12).

#include <string>

namespace kelhead {

class TComponent;

// Applies one command to the component of that name owned by root, or root
// itself when NAME is root's name; returns what was wrong, or "" when done.
std::string ApplyPropertyCommand(TComponent& root, const std::string& command);

}  // namespace kelhead
