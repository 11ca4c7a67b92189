/*
 * Builds the inspector's property editors. CreatePropertyEditor picks the most specific registered
 * factory, or else StandardEditor chooses by the property's type. Each editor reads and writes
 * through its TPropInfo accessors and turns typed text into values. Bad text and missing accessors
 * raise EPropertyError. Sets and class-typed properties hand out sub-editors through
 * GetProperties. Colour, font and picture edits go through the shared EditorDialogs hooks, and any
 * of those hooks may be empty.
 */
#include <kelhead/design/PropertyEditors.h>

#include <kelhead/core/Component.h>
#include <kelhead/core/SameText.h>
#include <kelhead/core/Utf8.h>
#include <kelhead/design/CursorProperty.h>
#include <kelhead/graphics/Bitmap.h>
#include <kelhead/graphics/ColorNames.h>
#include <kelhead/graphics/Font.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>
#include <kelhead/stored/PropertyText.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace kelhead {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool InheritsFromName(const TClassInfo* info, std::string_view name) {
  // Checks the class itself first, then each ancestor through Parent, until it finds a name match
  // or reaches the root.
  for (; info; info = info->Parent)
    if (SameText(info->Name, name)) return true;
  return false;
}

// An empty ClassName or PropertyName matches any class or any property.
struct TRegistration {
  std::string TypeName;
  std::string ClassName;
  std::string PropertyName;
  TPropertyEditorFactory Factory;
};

std::vector<TRegistration>& Registrations() {
  // A function-local static is created on first use, so registering from other files' static
  // initialisers does not depend on their order.
  static std::vector<TRegistration> registrations;
  return registrations;
}

// 0 when the registration does not apply, else higher for more specific ones.
int Specificity(const TRegistration& r, const TPersistent* instance, const TPropInfo& prop) {
  if (!SameText(r.TypeName, prop.TypeName)) return 0;
  if (!r.PropertyName.empty() && !SameText(r.PropertyName, prop.Name)) return 0;
  if (!r.ClassName.empty() && !InheritsFromName(&instance->ClassInfo(), r.ClassName)) return 0;
  // A type-only registration scores 1, type and class 2, type and property 3, all three 4. So a
  // property name outranks a class.
  return 1 + (r.ClassName.empty() ? 0 : 1) + (r.PropertyName.empty() ? 0 : 2);
}

template <class E>
TPropertyEditorPtr Make(TPersistent* instance, const TPropInfo& prop, TComponent* root) {
  return std::make_unique<E>(instance, prop, root);
}

TPropertyEditorPtr StandardEditor(TPersistent* instance, const TPropInfo& prop, TComponent* root) {
  switch (prop.Type) {
    case TPropType::Integer:
      // Only integers whose type is TCursor get cursor names; bytes and other integers are edited
      // as plain numbers.
      if (IsCursorProperty(prop)) return Make<TCursorProperty>(instance, prop, root);
      return Make<TIntegerProperty>(instance, prop, root);
    case TPropType::Byte:
      return Make<TIntegerProperty>(instance, prop, root);
    case TPropType::Boolean:
      return Make<TBoolProperty>(instance, prop, root);
    case TPropType::Enum:
      return Make<TEnumProperty>(instance, prop, root);
    case TPropType::Set:
      return Make<TSetProperty>(instance, prop, root);
    case TPropType::Color:
      return Make<TColorProperty>(instance, prop, root);
    case TPropType::Charset:
      return Make<TCharsetProperty>(instance, prop, root);
    case TPropType::String:
      return Make<TStringProperty>(instance, prop, root);
    case TPropType::Component:
      return Make<TComponentProperty>(instance, prop, root);
    case TPropType::Event:
      return Make<TMethodProperty>(instance, prop, root);
    case TPropType::Object:
      // Fonts and bitmaps get dialogs; any other object is a read-only group of sub-properties.
      if (SameText(prop.TypeName, "TFont")) return Make<TFontProperty>(instance, prop, root);
      if (SameText(prop.TypeName, "TBitmap")) return Make<TPictureProperty>(instance, prop, root);
      return Make<TClassProperty>(instance, prop, root);
    case TPropType::Binary:
    case TPropType::Editor:
      break;
  }
  // Nothing registered for it: shown with the base's answers, never changed.
  return Make<TPropertyEditor>(instance, prop, root);
}

// A BMP file keeps its own bytes; any other picture is read by the designer's
// reader and stored as a BMP that keeps its alpha channel.
// Anything but a regular file goes to the BMP loader, which refuses it
// without opening it (a pipe would block the open).
void LoadPictureFile(TBitmap& picture, const std::string& path) {
  const auto& read = EditorDialogs().ReadPictureFile;
  std::error_code ec;
  // With no reader hook, or a path that is not a regular file, only LoadFromFile is used.
  if (!read || !std::filesystem::is_regular_file(path, ec)) return picture.LoadFromFile(path);
  char signature[2] = {};
  // Reads at most two bytes. A shorter or unreadable file keeps the zeroed signature and goes to
  // the reader.
  std::ifstream(path, std::ios::binary).read(signature, 2);
  if (signature[0] == 'B' && signature[1] == 'M') return picture.LoadFromFile(path);
  picture.LoadFromData(EncodeWithAlpha(read(path)));
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  // {"a", "b", "c"} gives "a, b, c".
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

// ---- TPropertyEditor ----

TPropertyEditor::TPropertyEditor(TPersistent* instance, const TPropInfo& prop, TComponent* root)
    : FInstance(instance), FProp(&prop), FRoot(root) {}

TPropertyEditor::~TPropertyEditor() = default;

void TPropertyEditor::Edit() {}

// The base editor's answer; subclasses replace it or add to it.
TPropertyAttributes TPropertyEditor::GetAttributes() { return paMultiSelect | paRevertable; }

std::string TPropertyEditor::GetValue() { return ""; }

void TPropertyEditor::SetValue(const std::string&) { throw EPropertyError(GetName() + " takes no typed value"); }

std::vector<std::string> TPropertyEditor::GetValues() { return {}; }

std::vector<TPropertyEditorPtr> TPropertyEditor::GetProperties() { return {}; }

std::string TPropertyEditor::GetName() const { return FProp->Name; }

std::int64_t TPropertyEditor::GetOrdValue() const {
  // A property with no ordinal getter cannot be shown as a number.
  if (!FProp->GetOrd) throw EPropertyError(FProp->Name + " cannot be read");
  return FProp->GetOrd(FInstance);
}

void TPropertyEditor::SetOrdValue(std::int64_t value) {
  if (!FProp->SetOrd) throw EPropertyError(FProp->Name + " is read-only");
  // Both bounds are inclusive. With Min 0 and Max 255, 255 is accepted and 256 is refused before
  // the setter runs.
  if (value < FProp->Min || value > FProp->Max)
    throw EPropertyError(std::to_string(value) + " is not a valid value for " + FProp->Name + ": it must be between " +
                         std::to_string(FProp->Min) + " and " + std::to_string(FProp->Max));
  FProp->SetOrd(FInstance, value);
}

void TPropertyEditor::Reject(const std::string& text, const std::string& expected) const {
  // Always throws. Callers such as `if (!value) Reject(...); SetOrdValue(*value);` rely on this,
  // because it keeps the empty optional from being read.
  throw EPropertyError("'" + text + "' is not a valid value for " + GetName() + ": " + expected);
}

// ---- registry ----

void RegisterPropertyEditor(const std::string& typeName, const std::string& className, const std::string& propertyName,
                            TPropertyEditorFactory factory) {
  // Appended and never removed; order matters only when two registrations tie.
  Registrations().push_back({typeName, className, propertyName, std::move(factory)});
}

TPropertyEditorPtr CreatePropertyEditor(TPersistent* instance, const TPropInfo& prop, TComponent* root) {
  const TRegistration* best = nullptr;
  int bestScore = 0;
  for (const TRegistration& r : Registrations())
    if (const int score = Specificity(r, instance, prop); score > 0 && score >= bestScore) {
      best = &r;
      bestScore = score;
    }
  if (best) return best->Factory(instance, prop, root);
  // When no registration matches, StandardEditor picks an editor by type.
  return StandardEditor(instance, prop, root);
}

std::vector<TPropertyEditorPtr> GetPropertyEditors(TPersistent* instance, TComponent* root) {
  std::vector<TPropertyEditorPtr> editors;
  // One editor for each declared property, in the order of ClassInfo().Props.
  for (const TPropInfo& p : instance->ClassInfo().Props) editors.push_back(CreatePropertyEditor(instance, p, root));
  return editors;
}

TEditorDialogs& EditorDialogs() {
  // Its hooks are empty until the host sets them; each dialog editor checks its hook before use.
  static TEditorDialogs dialogs;
  return dialogs;
}

// ---- integers and strings ----

std::string TIntegerProperty::GetValue() { return std::to_string(GetOrdValue()); }

void TIntegerProperty::SetValue(const std::string& text) {
  // The range check is left to SetOrdValue.
  const auto value = ParseOrdinalNumber(text);
  if (!value) Reject(text, "a whole number is expected");
  SetOrdValue(*value);
}

std::string TStringProperty::GetValue() { return Prop().GetStr ? Prop().GetStr(Instance()) : ""; }

void TStringProperty::SetValue(const std::string& text) {
  if (!Prop().SetStr) throw EPropertyError(GetName() + " is read-only");
  // Every text the framework holds is UTF-8; other bytes would make a form
  // that cannot be saved.
  if (const std::size_t at = FindInvalidUtf8(text); at != std::string::npos)
    throw EPropertyError(GetName() + ": the text is not UTF-8 (byte " + std::to_string(at + 1) + ")");
  Prop().SetStr(Instance(), text);
}

// ---- enumerations and Booleans ----

TPropertyAttributes TEnumProperty::GetAttributes() { return paMultiSelect | paValueList | paRevertable; }

std::string TEnumProperty::GetValue() { return OrdinalText(Prop(), GetOrdValue()); }

void TEnumProperty::SetValue(const std::string& text) {
  // Trimmed before the lookup, but the message repeats the text as typed.
  const auto index = OrdinalOfName(Prop(), Trim(text));
  if (!index) Reject(text, "one of " + Joined(Prop().Names) + " is expected");
  SetOrdValue(*index);
}

std::vector<std::string> TEnumProperty::GetValues() { return Prop().Names; }

// Any non-zero ordinal shows as True.
std::string TBoolProperty::GetValue() { return BooleanName(GetOrdValue() != 0); }

void TBoolProperty::SetValue(const std::string& text) {
  const auto value = BooleanOfName(Trim(text));
  if (!value) Reject(text, "True or False is expected");
  SetOrdValue(*value ? 1 : 0);
}

std::vector<std::string> TBoolProperty::GetValues() { return {BooleanName(false), BooleanName(true)}; }

// ---- sets ----

TPropertyAttributes TSetProperty::GetAttributes() { return paMultiSelect | paSubProperties | paRevertable; }

std::string TSetProperty::GetValue() { return OrdinalText(Prop(), GetOrdValue()); }

void TSetProperty::SetValue(const std::string& text) {
  std::string_view t = Trim(text);
  // "[]" passes and yields the empty set; "a, b" without brackets is refused.
  if (t.size() < 2 || t.front() != '[' || t.back() != ']')
    Reject(text, "a set in brackets such as [" + (Prop().Names.empty() ? "" : Prop().Names.front()) + "] is expected");
  t = t.substr(1, t.size() - 2);
  // The value is built from scratch, so members left out of the text are cleared.
  std::int64_t value = 0;
  while (!Trim(t).empty()) {
    // For "[a, b]" the inner text is "a, b". The member before the comma is "a", then " b"
    // remains. It is trimmed to "b", and with no comma left the loop ends.
    const std::size_t comma = t.find(',');
    const std::string_view member = Trim(t.substr(0, comma));
    const auto bit = SetMemberBit(Prop(), member);
    if (!bit) Reject(text, "members are among " + Joined(Prop().Names));
    value |= *bit;
    if (comma == std::string_view::npos) break;
    t.remove_prefix(comma + 1);
    // "[a,]" leaves nothing after its comma and is refused; only a final member without a comma
    // ends the loop.
    if (Trim(t).empty()) Reject(text, "a member is missing after the last comma");
  }
  SetOrdValue(value);
}

std::vector<TPropertyEditorPtr> TSetProperty::GetProperties() {
  std::vector<TPropertyEditorPtr> members;
  for (std::size_t i = 0; i < Prop().Names.size(); ++i)
    members.push_back(std::make_unique<TSetElementProperty>(Instance(), Prop(), Root(), int(i)));
  return members;
}

TSetElementProperty::TSetElementProperty(TPersistent* instance, const TPropInfo& prop, TComponent* root, int element)
    : TPropertyEditor(instance, prop, root), FElement(element) {}

TPropertyAttributes TSetElementProperty::GetAttributes() { return paMultiSelect | paValueList | paSortList; }

std::string TSetElementProperty::GetValue() {
  // Element 2 tests mask 4, so an ordinal of 5 shows True.
  return BooleanName((GetOrdValue() & (std::int64_t{1} << FElement)) != 0);
}

void TSetElementProperty::SetValue(const std::string& text) {
  const auto present = BooleanOfName(Trim(text));
  if (!present) Reject(text, "True or False is expected");
  const std::int64_t bit = std::int64_t{1} << FElement;
  // Sets or clears only this element's bit and keeps the others as read; the result still passes
  // SetOrdValue's range check.
  SetOrdValue(*present ? GetOrdValue() | bit : GetOrdValue() & ~bit);
}

std::vector<std::string> TSetElementProperty::GetValues() { return {BooleanName(false), BooleanName(true)}; }

// Messages and rows name the member, not the set property.
std::string TSetElementProperty::GetName() const { return Prop().Names[std::size_t(FElement)]; }

// ---- colours and character sets ----

namespace {

std::vector<std::string> StandardColorNames() {
  // The sixteen basic colours come first, then system colours 0 to 20. A colour without a name is
  // skipped.
  std::vector<std::string> names;
  for (TColor c : {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed, clLime,
                   clYellow, clBlue, clFuchsia, clAqua, clWhite})
    if (auto name = ColorName(c)) names.push_back(*name);
  for (int i = 0; i <= 20; ++i)
    if (auto name = ColorName(SystemColor(i))) names.push_back(*name);
  return names;
}

}  // namespace

void TColorProperty::Edit() {
  const auto& choose = EditorDialogs().ChooseColor;
  if (!choose) throw EPropertyError("no colour dialog is available for " + GetName());
  // An empty answer from the dialog leaves the colour unchanged.
  if (auto chosen = choose(static_cast<TColor>(GetOrdValue()))) SetOrdValue(*chosen);
}

TPropertyAttributes TColorProperty::GetAttributes() { return paMultiSelect | paDialog | paValueList | paRevertable; }

const TNameOrNumberProperty::TNameTable& TColorProperty::Names() const {
  static const TNameTable names = {OrdinalText,
                                   OrdinalOfName,
                                   StandardColorNames,
                                   INT32_MIN,
                                   std::int64_t{UINT32_MAX},
                                   true,
                                   "a colour name such as clNavy or a value such as $00FF8000 is expected"};
  return names;
}

TPropertyAttributes TCharsetProperty::GetAttributes() { return paMultiSelect | paValueList | paRevertable; }

const TNameOrNumberProperty::TNameTable& TCharsetProperty::Names() const {
  static const TNameTable names = {OrdinalText,
                                   OrdinalOfName,
                                   [] {
                                     std::vector<std::string> all;
                                     // Only numbers with a CharsetName appear in the list; typed
                                     // numbers are bounded by the property's Min and Max.
                                     for (int i = 0; i <= 255; ++i)
                                       if (auto name = CharsetName(i)) all.push_back(*name);
                                     return all;
                                   },
                                   INT64_MIN,
                                   INT64_MAX,
                                   false,
                                   "a character set name such as DEFAULT_CHARSET or a number 0..255 is expected"};
  return names;
}

std::string TNameOrNumberProperty::GetValue() { return Names().Text(Prop(), GetOrdValue()); }

void TNameOrNumberProperty::SetValue(const std::string& text) {
  const TNameTable& names = Names();
  const std::string_view trimmed = Trim(text);
  // A name is tried before a number, so text that is both is taken as the name.
  if (const auto named = names.ValueOfName(Prop(), trimmed)) return SetOrdValue(*named);
  const auto number = ParseOrdinalNumber(trimmed);
  // The table's bounds are checked here, and the property's own Min and Max are checked again in
  // SetOrdValue.
  if (!number || *number < names.MinNumber || *number > names.MaxNumber) Reject(text, names.Expected);
  SetOrdValue(names.Wraps32Bits ? std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(*number))}
                                : *number);
}

std::vector<std::string> TNameOrNumberProperty::GetValues() { return Names().Names(); }

// ---- references and events ----

TPropertyAttributes TComponentProperty::GetAttributes() {
  return paMultiSelect | paValueList | paSortList | paRevertable;
}

std::string TComponentProperty::GetValue() {
  TComponent* c = Prop().GetComponent ? Prop().GetComponent(Instance()) : nullptr;
  // An unset reference shows as empty text.
  return c ? c->Name() : "";
}

void TComponentProperty::SetValue(const std::string& text) {
  if (!Prop().SetComponent) throw EPropertyError(GetName() + " is read-only");
  const std::string_view name = Trim(text);
  TComponent* target = nullptr;
  // Empty text clears the reference.
  if (!name.empty()) {
    target = Root() ? Root()->FindComponent(name) : nullptr;
    if (!target) Reject(text, "no component of that name is on the form");
    // Only components of the property's class or a subclass can be chosen.
    if (!InheritsFromName(&target->ClassInfo(), Prop().TypeName))
      Reject(text, "a component of class " + Prop().TypeName + " is expected");
  }
  try {
    Prop().SetComponent(Instance(), target);
  } catch (const EInvalidOperation& e) {
    // A setter's EInvalidOperation comes back as EPropertyError, with the property's name in
    // front.
    throw EPropertyError(GetName() + ": " + e.what());
  }
}

std::vector<std::string> TComponentProperty::GetValues() {
  std::vector<std::string> names;
  if (!Root()) return names;
  for (TComponent* c : Root()->Components())
    if (c != Instance() && !c->Name().empty() && InheritsFromName(&c->ClassInfo(), Prop().TypeName))
      names.push_back(c->Name());
  std::sort(names.begin(), names.end());
  return names;
}

TPropertyAttributes TMethodProperty::GetAttributes() { return paMultiSelect | paValueList | paSortList | paRevertable; }

std::string TMethodProperty::GetValue() { return Prop().GetEvent ? Prop().GetEvent(Instance()).MethodName : ""; }

void TMethodProperty::SetValue(const std::string& text) {
  if (!Prop().SetEvent) throw EPropertyError(GetName() + " is read-only");
  const std::string_view name = Trim(text);
  // Empty text clears the handler.
  if (name.empty()) return Prop().SetEvent(Instance(), {});
  const TMethodInfo* method = Root() ? Root()->ClassInfo().FindMethod(name) : nullptr;
  if (!method) Reject(text, "the form has no method of that name");
  TComponent* root = Root();
  // The handler keeps the method's name for display and calls the method with the form root as its
  // object.
  Prop().SetEvent(Instance(), {method->Name, [root, call = method->Call](TObject* sender) { call(root, sender); }});
}

std::vector<std::string> TMethodProperty::GetValues() {
  std::vector<std::string> names;
  if (!Root()) return names;
  // Collects methods from the root's class and every ancestor.
  for (const TClassInfo* c = &Root()->ClassInfo(); c; c = c->Parent)
    for (const TMethodInfo& m : c->Methods) names.push_back(m.Name);
  std::sort(names.begin(), names.end());
  // Sorting first lets unique drop a name that several classes in the chain declare.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// ---- groups, fonts, pictures ----

TPersistent* TClassProperty::Group() const { return Prop().GetObject ? Prop().GetObject(Instance()) : nullptr; }

// Shown as "(TypeName)" and opened only through its sub-properties.
TPropertyAttributes TClassProperty::GetAttributes() { return paMultiSelect | paSubProperties | paReadOnly; }

std::string TClassProperty::GetValue() { return "(" + Prop().TypeName + ")"; }

std::vector<TPropertyEditorPtr> TClassProperty::GetProperties() {
  TPersistent* group = Group();
  if (!group) return {};
  // Sub-editors use the same root, so references inside the group list the same form's components.
  return GetPropertyEditors(group, Root());
}

TPropertyAttributes TFontProperty::GetAttributes() { return TClassProperty::GetAttributes() | paDialog; }

void TFontProperty::Edit() {
  const auto& choose = EditorDialogs().ChooseFont;
  if (!choose) throw EPropertyError("no font dialog is available for " + GetName());
  auto* font = dynamic_cast<TFont*>(Group());
  if (!font) return;
  TFont chosen;
  // The dialog edits a copy; false from the hook means cancelled, and the font is left unchanged.
  chosen.Assign(*font);
  if (!choose(chosen)) return;
  // Member by member through the font's own accessors, as typed values would go.
  for (const TPropInfo& member : TFont::StaticClassInfo().Props) {
    // Only members that changed are written back. A member with string accessors goes by string,
    // and one with only ordinal accessors goes by number.
    if (member.GetStr && member.SetStr) {
      if (member.GetStr(font) != member.GetStr(&chosen)) member.SetStr(font, member.GetStr(&chosen));
    } else if (member.GetOrd && member.SetOrd) {
      if (member.GetOrd(font) != member.GetOrd(&chosen)) member.SetOrd(font, member.GetOrd(&chosen));
    }
  }
}

TPropertyAttributes TPictureProperty::GetAttributes() {
  // Without a setter the row is only read-only, with no dialog or list.
  if (!Prop().SetObject) return paReadOnly;
  return paDialog | paValueList | paRevertable;
}

TBitmap* TPictureProperty::Picture() const {
  return dynamic_cast<TBitmap*>(Prop().GetObject ? Prop().GetObject(Instance()) : nullptr);
}

std::string TPictureProperty::GetValue() {
  const TBitmap* picture = Picture();
  // A missing or empty bitmap both show "(None)".
  return !picture || picture->Empty() ? "(None)" : "(" + Prop().TypeName + ")";
}

void TPictureProperty::SetValue(const std::string& text) {
  if (!Prop().SetObject) throw EPropertyError(GetName() + " is read-only");
  const std::string_view t = Trim(text);
  // Empty text or "(None)", in any case, clears the picture.
  if (t.empty() || SameText(t, "(None)")) return Prop().SetObject(Instance(), nullptr);
  // The value text itself, committed unchanged, keeps the picture.
  if (t == GetValue()) return;
  // A path typed as text is refused; files are loaded only through Edit.
  Reject(text, "(None) empties the picture; the ... button loads one from a file");
}

std::vector<std::string> TPictureProperty::GetValues() { return {"(None)"}; }

void TPictureProperty::Edit() {
  if (!Prop().SetObject) return;
  const auto& choose = EditorDialogs().ChoosePictureFile;
  if (!choose) throw EPropertyError("no file dialog is available for " + GetName());
  const auto path = choose();
  // A cancelled file dialog changes nothing.
  if (!path) return;
  TBitmap picture;
  try {
    LoadPictureFile(picture, *path);
  } catch (const std::exception& e) {
    // Load errors come back as EPropertyError, with the property's name in front.
    throw EPropertyError(GetName() + ": " + e.what());
  }
  // The picture is stored with the form as the file's own bytes, so a file the
  // form reader would refuse is refused here, before anything changes.
  if (picture.SaveToData().size() > MaxFormBinaryBytes)
    throw EPropertyError(GetName() + ": " + *path + " is larger than a stored form can hold (" +
                         std::to_string(MaxFormBinaryBytes >> 20) + " MiB)");
  // A form that could be stored must still fit in a stored form with the new
  // picture. If it does not, the old picture goes back, and with it every
  // value the change recounted.
  const auto storable = [this] {
    try {
      // Only whether WriteComponent throws matters here; its output is dropped.
      if (Root()) WriteComponent(Root());
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  // A form that already failed to write before the change is not held to the check afterwards.
  const bool wasStorable = storable();
  std::vector<std::pair<const TPropInfo*, std::int64_t>> ordinals;
  // Only properties with both a getter and a setter are captured; they are put back only where
  // they now differ.
  for (const TPropInfo& p : Instance()->ClassInfo().Props)
    if (p.GetOrd && p.SetOrd) ordinals.emplace_back(&p, p.GetOrd(Instance()));
  TBitmap previous;
  previous.Assign(Picture());
  Prop().SetObject(Instance(), &picture);
  // For a form that could not be written before, the new picture stays without a second check.
  if (!wasStorable) return;
  try {
    WriteComponent(Root());
  } catch (const std::exception& e) {
    Prop().SetObject(Instance(), &previous);
    for (const auto& [p, value] : ordinals)
      if (p->GetOrd(Instance()) != value) p->SetOrd(Instance(), value);
    throw EPropertyError(GetName() + ": with this picture the form could not be stored (" + e.what() + ")");
  }
}

}  // namespace kelhead
