#pragma once
// Cut, copy and paste of designed components as stored-form text: the text
// on the clipboard is what a stored form holds for those components, so a
// selection pastes into another form, or into a text editor and back.

#include <kelhead/controls/Forms.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

// The stored text of the selected components of form: each one that does not
// lie inside another selected one, with everything placed on it, one object
// after another. The form itself is never copied.
std::string CopiedText(TForm& form, const std::vector<TComponent*>& selection);

// Pastes copied text into form: controls onto parent (the form or a windowed
// control on it), pop-up menus onto the form. Names already taken get the
// next free name of their class (Edit1 becomes Edit3), and references among
// the pasted components follow; a reference to a component the form lacks is
// dropped. Handlers keep their names (a stand-in form learns them). Controls
// that would lie wholly outside parent's client area move into it; controls
// and icons that would land exactly on one already there move down and right
// by offset until they do not (icons then into the form), and windowed
// controls come last in parent's tab order. Returns the pasted top-level
// components; raises EFormError, pasting nothing, for text that is not
// components.
std::vector<TComponent*> PasteText(TForm& form, TWinControl& parent, std::string_view text, int offset = 8);

}  // namespace kelhead
