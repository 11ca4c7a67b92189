// A program that defines a macro named like a component of its form (Note)
// before it includes the form's class: the build must stop there, at the
// form's place, rather than somewhere the macro replaced the member.
#define Note "a note"
#include "ClickFormBase.h"

int main() { return 0; }
