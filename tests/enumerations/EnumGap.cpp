// An enumeration with stored names whose values skip one: its name table
// must not compile, since a stored value would name the wrong member.
#include <kelhead/core/EnumNames.h>

#include <cstdint>

namespace kelhead {

enum TSkipping : std::uint8_t { skFirst, skSecond, skFourth = 3 };
inline constexpr auto SkippingNames = EnumNames<TSkipping>();

}  // namespace kelhead

int main() { return static_cast<int>(kelhead::SkippingNames.size()); }
