#include "DesignClipboard.h"

#include <kelhead/core/SameText.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>
#include <kelhead/stored/StandInForm.h>

#include "DesignHitTest.h"
#include "DesignPlace.h"

#include <algorithm>
#include <map>
#include <set>

namespace kelhead {

namespace {

// Pasted names, folded: what each taken name becomes, and every name in use.
struct TPasteNames {
  std::map<std::string, std::string> Renamed;
  std::set<std::string> Pasted;  // the names the pasted components end with
};

void GiveFreeNames(TForm& form, std::vector<TFormObject>& objects, TPasteNames& names) {
  for (TFormObject& object : objects) {
    const std::string folded = FoldedName(object.Name);
    if (NameTaken(form, object.Name) || names.Pasted.count(folded)) {
      const std::string fresh = NextComponentName(
          form, object.ClassName, [&](const std::string& n) { return names.Pasted.count(FoldedName(n)) > 0; });
      names.Renamed.emplace(folded, fresh);
      object.Name = fresh;
    }
    names.Pasted.insert(FoldedName(object.Name));
    GiveFreeNames(form, object.Children, names);
  }
}

// References follow renames or go when nothing answers to them; handlers the
// form lacks are declared on a stand-in form, dropped on any other.
void FixValues(TForm& form, std::vector<TFormObject>& objects, const TPasteNames& names) {
  auto* standIn = dynamic_cast<TStandInForm*>(&form);
  for (TFormObject& object : objects) {
    if (const TClassInfo* info = FindClass(object.ClassName)) {
      std::erase_if(object.Properties, [&](TFormProperty& p) {
        const TPropInfo* prop = info->FindProp(p.Name);
        if (!prop || p.Value.kind != TFormValue::Kind::Ident) return false;
        if (prop->Type == TPropType::Component) {
          const std::string folded = FoldedName(p.Value.Text);
          if (const auto it = names.Renamed.find(folded); it != names.Renamed.end()) {
            p.Value.Text = it->second;
            return false;
          }
          return !names.Pasted.count(folded) && !NameTaken(form, p.Value.Text);
        }
        if (prop->Type == TPropType::Event && !form.ClassInfo().FindMethod(p.Value.Text)) {
          if (!standIn) return true;
          standIn->DeclareMethod(p.Value.Text);
        }
        return false;
      });
    }
    FixValues(form, object.Children, names);
  }
}

// Where a thing of that width or height starts so that it lies within room's,
// as near to position as it can (at the start when it is larger).
int Within(int position, int size, int room) { return std::clamp(position, 0, std::max(0, room - size)); }

// A pasted control that would lie wholly outside parent's client area (it
// came from a larger parent) moves in, so it can be seen and picked.
void BringIntoParent(const std::vector<TComponent*>& pasted, const TWinControl& parent) {
  const TRect room = parent.ClientRect();
  for (TComponent* c : pasted) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control || control->Parent() != &parent || control->BoundsRect().Intersects(room)) continue;
    control->SetBounds(Within(control->Left(), control->Width(), room.Width()),
                       Within(control->Top(), control->Height(), room.Height()), control->Width(), control->Height());
  }
}

// Moves the pasted controls together until none covers a control of the
// parent at the same place, the way a copy pasted beside its original shows.
void MoveOffOthers(const std::vector<TComponent*>& pasted, TWinControl& parent, int offset) {
  std::vector<TControl*> moved;
  for (TComponent* c : pasted)
    if (auto* control = dynamic_cast<TControl*>(c); control && control->Parent() == &parent) moved.push_back(control);
  if (moved.empty() || offset <= 0) return;
  std::set<std::pair<int, int>> occupied;
  for (TControl* sibling : parent.Controls())
    if (std::find(moved.begin(), moved.end(), sibling) == moved.end())
      occupied.insert({sibling->Left(), sibling->Top()});
  const auto covers = [&] {
    return std::any_of(moved.begin(), moved.end(), [&](TControl* c) {
      return occupied.count({c->Left(), c->Top()}) > 0;
    });
  };
  for (int step = 0; step < 100 && covers(); ++step)
    for (TControl* c : moved) c->SetBounds(c->Left() + offset, c->Top() + offset, c->Width(), c->Height());
}

// Moves each pasted icon (a pop-up menu) down and right by offset until it
// covers no other icon's place, then into the form, where it can be reached.
void MoveIconsOffOthers(const std::vector<TComponent*>& pasted, const TForm& form, int offset) {
  std::set<std::pair<int, int>> occupied;
  for (TComponent* c : NonVisualComponents(form))
    if (!Contains(pasted, c)) {
      const TRect r = NonVisualIconRect(*c);
      occupied.insert({r.Left, r.Top});
    }
  const TRect room = form.ClientRect();
  for (TComponent* c : pasted) {
    TRect r = NonVisualIconRect(*c);
    if (r.IsEmpty()) continue;
    for (int step = 0; offset > 0 && step < 100 && occupied.count({r.Left, r.Top}); ++step)
      r = Bounds(r.Left + offset, r.Top + offset, r.Width(), r.Height());
    const int left = Within(r.Left, r.Width(), room.Width());
    const int top = Within(r.Top, r.Height(), room.Height());
    MoveNonVisual(*c, {left, top});
    occupied.insert({left, top});
  }
}

// Pasted windowed controls come after the parent's own in the tab order, in
// the order pasted: the stored TabOrder numbers were those of another parent.
void AppendToTabOrder(const std::vector<TComponent*>& pasted, TWinControl& parent) {
  int next = 0;
  for (const TWinControl* sibling : parent.TabList())
    if (!Contains(pasted, sibling)) next = std::max(next, sibling->TabOrder() + 1);
  for (TComponent* c : pasted)
    if (auto* control = dynamic_cast<TWinControl*>(c); control && control->Parent() == &parent)
      control->SetTabOrder(next++);
}

}  // namespace

std::string CopiedText(TForm& form, const std::vector<TComponent*>& selection) {
  std::vector<TComponent*> selected = selection;
  std::erase(selected, static_cast<TComponent*>(&form));  // it holds everything; only what is on it is copied
  selected = Outermost(selected);
  std::vector<TComponent*> copied;
  // In the form's own order, so controls keep their stacking.
  for (TComponent* c : form.Components())
    if (Contains(selected, c)) copied.push_back(c);
  return copied.empty() ? std::string() : WriteComponents(&form, copied);
}

std::vector<TComponent*> PasteText(TForm& form, TWinControl& parent, std::string_view text, int offset) {
  std::vector<TFormObject> objects = ParseFormObjects(text, "clipboard");
  TPasteNames names;
  GiveFreeNames(form, objects, names);
  FixValues(form, objects, names);
  std::vector<TComponent*> pasted = ReadComponentsInto(&form, &parent, objects, "clipboard");
  BringIntoParent(pasted, parent);
  MoveOffOthers(pasted, parent, offset);
  MoveIconsOffOthers(pasted, form, offset);
  AppendToTabOrder(pasted, parent);
  return pasted;
}

}  // namespace kelhead
