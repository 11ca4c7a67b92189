#pragma once
// The standard controls (label, edit box, panel, form, menu item, pop-up
// menu) registered by class name. Each unit declares its classes' published
// properties in its own +ClassInfo.cpp (StdCtrls+ClassInfo.cpp, ...).

namespace kelhead {

// Registers the standard classes once; later calls do nothing. The stored-form
// reader and the application's start-up call it, so a form can name them.
void RegisterStandardClasses();

}  // namespace kelhead
