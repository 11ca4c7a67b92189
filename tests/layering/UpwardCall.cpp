// Linked as if it were part of graphics/: a call into the platform, declared
// here so that no include gives it away, must stop the build at the link.
namespace kelhead {

void InstallPlatform();

void InstallPlatformFromBelow() { InstallPlatform(); }

}  // namespace kelhead
