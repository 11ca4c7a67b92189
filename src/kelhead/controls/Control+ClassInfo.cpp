// Published-property declarations of the classes in Control.h.

#include <kelhead/controls/Control.h>

#include <kelhead/controls/StdProps.h>

namespace kelhead {

using namespace Publish;

// Registers the four limits as published properties of TSizeConstraints under TPersistent; the
// table is built once, on the first call, and every later call returns that same object.
const TClassInfo& TSizeConstraints::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TSizeConstraints", .Parent = &TPersistent::StaticClassInfo()};
    // 0 is no limit; a negative limit, or one past the coordinates, is
    // refused with its place.
    auto limit = [](std::string name, int (TSizeConstraints::*get)() const, void (TSizeConstraints::*set)(int)) {
      // Each limit is an integer ordinal with default NoLimit (0) and range 0 to MaxCoordinate,
      // the same range that RequireLimit enforces in the setters it binds.
      TPropInfo p = Ordinal(std::move(name), TPropType::Integer, get, set, std::int64_t{TSizeConstraints::NoLimit});
      p.TypeName = "TConstraintSize";
      p.Min = 0;
      p.Max = MaxCoordinate;
      return p;
    };
    c.Props = {
        limit("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight),
        limit("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth),
        limit("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight),
        limit("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth),
    };
    return c;
  }();
  return info;
}

const TClassInfo& TControl::StaticClassInfo() {
  // TControl publishes the placement set from StdProp; TGraphicControl below lists the same set
  // again, with TControl as its parent class info.
  static const TClassInfo info{
      .Name = "TControl", .Parent = &TComponent::StaticClassInfo(), .Props = StdProp::Placement()};
  return info;
}

const TClassInfo& TGraphicControl::StaticClassInfo() {
  static const TClassInfo info{
      .Name = "TGraphicControl", .Parent = &TControl::StaticClassInfo(), .Props = StdProp::Placement()};
  return info;
}

}  // namespace kelhead
