// Published-property declarations of the classes in WinControl.h.

#include <kelhead/controls/WinControl.h>

#include <kelhead/controls/StdProps.h>

namespace kelhead {

const TClassInfo& TWinControl::StaticClassInfo() {
  static const TClassInfo info{
      .Name = "TWinControl", .Parent = &TControl::StaticClassInfo(), .Props = StdProp::Placement()};
  return info;
}

}  // namespace kelhead
