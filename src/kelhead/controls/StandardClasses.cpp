// The standard classes registered by name, for stored forms.

#include <kelhead/controls/StandardClasses.h>

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/TypeInfo.h>

namespace kelhead {

void RegisterStandardClasses() {
  // Because the lambda initialises a function-local static, it runs only on the first call. It
  // passes each of the six class records to RegisterClass; later calls only read done.
  static const bool done = [] {
    for (const TClassInfo* c :
         {&TLabel::StaticClassInfo(), &TEdit::StaticClassInfo(), &TPanel::StaticClassInfo(), &TForm::StaticClassInfo(),
          &TMenuItem::StaticClassInfo(), &TPopupMenu::StaticClassInfo()})
      RegisterClass(*c);
    return true;
  }();
  (void)done;
}

}  // namespace kelhead
