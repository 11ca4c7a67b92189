/*
 * TObject always answers its own name; TPersistent takes its name from the dynamic ClassInfo, so
 * overriding ClassInfo changes ClassName too.
 */
#include <kelhead/core/Persistent.h>

#include <kelhead/core/TypeInfo.h>

namespace kelhead {

std::string TObject::ClassName() const { return "TObject"; }

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info{.Name = "TPersistent"};
  return info;
}
const TClassInfo& TPersistent::ClassInfo() const { return StaticClassInfo(); }
std::string TPersistent::ClassName() const { return ClassInfo().Name; }

}  // namespace kelhead
