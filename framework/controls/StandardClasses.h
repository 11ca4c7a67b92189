
namespace kelhead {

#pragma once
// The published declarations of the standard controls (label, edit box,
// panel, form, menu item, pop-up menu), and their registration by class name.

// Registers the standard classes once; later calls do nothing. The stored-form
// reader and the application's start-up call it, so a form can name them.
void RegisterStandardClasses();

}  // namespace kelhead
