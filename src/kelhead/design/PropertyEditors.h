#pragma once
// Property editors: how a designer's inspector shows and changes one published
// property of one object. An editor turns the value into text, lists choices,
// opens a dialog, and offers sub-properties for groups (Font, Gradient) and
// sets. Every change goes through the property's write accessor, so a setter
// that refuses a value leaves it unchanged, as it would at run time.

#include <kelhead/core/TypeInfo.h>
#include <kelhead/graphics/AlphaKey.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

class TComponent;
class TBitmap;
class TFont;

// Attribute set of an editor, as the designer reads it.
using TPropertyAttributes = std::uint32_t;
constexpr TPropertyAttributes paSortList = 0x01;       // the choices are shown sorted
constexpr TPropertyAttributes paValueList = 0x02;      // GetValues offers choices
constexpr TPropertyAttributes paDialog = 0x04;         // Edit opens a dialog ("..." button)
constexpr TPropertyAttributes paMultiSelect = 0x08;    // can be edited for several components at once
constexpr TPropertyAttributes paAutoUpdate = 0x10;     // applied on every keystroke
constexpr TPropertyAttributes paSubProperties = 0x20;  // GetProperties lists members
constexpr TPropertyAttributes paReadOnly = 0x40;       // no typed value is accepted
constexpr TPropertyAttributes paRevertable = 0x80;     // can go back to its inherited value

// A value text an editor cannot accept, or a property that takes no text.
class EPropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPropertyEditor {
 public:
  // root is the designed form: it supplies components for references and
  // methods for events. The property declaration must outlive the editor.
  TPropertyEditor(TPersistent* instance, const TPropInfo& prop, TComponent* root);
  virtual ~TPropertyEditor();
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  // The designer's three operations, in this order.
  virtual void Edit();
  virtual TPropertyAttributes GetAttributes();
  virtual std::string GetValue();

  // Applies typed text through the write accessor; EPropertyError when the
  // text is not a value of the property or the property takes no text.
  virtual void SetValue(const std::string& text);
  virtual std::vector<std::string> GetValues();
  virtual std::vector<std::unique_ptr<TPropertyEditor>> GetProperties();

  // The name the inspector shows (the property's, or a set member's).
  virtual std::string GetName() const;
  TPersistent* Instance() const { return FInstance; }
  const TPropInfo& Prop() const { return *FProp; }
  TComponent* Root() const { return FRoot; }

 protected:
  std::int64_t GetOrdValue() const;
  // Range-checks, then calls the property's SetOrd.
  void SetOrdValue(std::int64_t value);
  [[noreturn]] void Reject(const std::string& text, const std::string& expected) const;

 private:
  TPersistent* FInstance;
  const TPropInfo* FProp;
  TComponent* FRoot;
};

using TPropertyEditorPtr = std::unique_ptr<TPropertyEditor>;
using TPropertyEditorFactory =
    std::function<TPropertyEditorPtr(TPersistent* instance, const TPropInfo& prop, TComponent* root)>;

// Registers an editor for properties whose TypeName is typeName. className
// (the class or an ancestor declaring it) and propertyName narrow it; empty
// means any. The most specific registration wins, later ones over earlier.
void RegisterPropertyEditor(const std::string& typeName, const std::string& className, const std::string& propertyName,
                            TPropertyEditorFactory factory);

// The registered editor for the property, else the standard one for its kind.
TPropertyEditorPtr CreatePropertyEditor(TPersistent* instance, const TPropInfo& prop, TComponent* root);
// Editors for every published property of instance, in published order.
std::vector<TPropertyEditorPtr> GetPropertyEditors(TPersistent* instance, TComponent* root);

// How the dialog-type standard editors ask the user. A designer installs its
// own; without one, editing such a property raises EPropertyError.
struct TEditorDialogs {
  // Answers the chosen colour, or nothing when cancelled.
  std::function<std::optional<TColor>(TColor current)> ChooseColor;
  // Edits font in place; false when cancelled.
  std::function<bool(TFont& font)> ChooseFont;
  // Answers the path of the picture file to load, or nothing when cancelled.
  std::function<std::optional<std::string>()> ChoosePictureFile;
  // Reads a picture file that is not a BMP file (PNG and the other formats
  // the window system reads); raises std::exception with the reason when it
  // cannot. Without one, only BMP files load.
  std::function<TArgbImage(const std::string& path)> ReadPictureFile;
};
TEditorDialogs& EditorDialogs();

// ---- the standard editors ----

class TIntegerProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
};

class TStringProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
};

class TEnumProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  std::vector<std::string> GetValues() override;
};

class TBoolProperty : public TEnumProperty {
 public:
  using TEnumProperty::TEnumProperty;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  std::vector<std::string> GetValues() override;
};

// Value text "[blLeft,blTop]"; one Boolean sub-property per member.
class TSetProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  std::vector<TPropertyEditorPtr> GetProperties() override;
};

// One member of a set: True when present; changing it writes the whole set.
class TSetElementProperty : public TPropertyEditor {
 public:
  TSetElementProperty(TPersistent* instance, const TPropInfo& prop, TComponent* root, int element);
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  std::vector<std::string> GetValues() override;
  std::string GetName() const override;

 private:
  int FElement;
};

// A value typed and shown as a name from the property's name table where it
// has one, else as a number: colours, character sets, cursors. Typing trims
// the text, looks the name up (any case), else reads a number ($ for
// hexadecimal) within the table's range, else refuses with what is expected.
class TNameOrNumberProperty : public TPropertyEditor {
 public:
  struct TNameTable {
    std::function<std::string(const TPropInfo&, std::int64_t)> Text;  // the value as shown
    std::function<std::optional<std::int64_t>(const TPropInfo&, std::string_view)> ValueOfName;
    std::function<std::vector<std::string>()> Names;  // the choices listed
    std::int64_t MinNumber = INT64_MIN;
    std::int64_t MaxNumber = INT64_MAX;
    // Numbers from $80000000 up give the negative value with the same 32 bits.
    bool Wraps32Bits = false;
    std::string Expected;  // what a refusal says is expected
  };

  using TPropertyEditor::TPropertyEditor;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  std::vector<std::string> GetValues() override;

 protected:
  virtual const TNameTable& Names() const = 0;
};

// A colour name (clNavy) where one exists, else "$00BBGGRR"; Edit opens the colour dialog.
class TColorProperty : public TNameOrNumberProperty {
 public:
  using TNameOrNumberProperty::TNameOrNumberProperty;
  void Edit() override;
  TPropertyAttributes GetAttributes() override;

 protected:
  const TNameTable& Names() const override;
};

// A character set name (DEFAULT_CHARSET) where one exists, else its number.
class TCharsetProperty : public TNameOrNumberProperty {
 public:
  using TNameOrNumberProperty::TNameOrNumberProperty;
  TPropertyAttributes GetAttributes() override;

 protected:
  const TNameTable& Names() const override;
};

// A reference to another component of the form, by name; empty for none.
class TComponentProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  std::vector<std::string> GetValues() override;
};

// An event, bound by the name of one of the form's published methods.
class TMethodProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  std::vector<std::string> GetValues() override;
};

// A settings group (Gradient, SubCaption): "(TGradient)" and its members.
class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  std::vector<TPropertyEditorPtr> GetProperties() override;

 protected:
  TPersistent* Group() const;
};

// A font: "(TFont)", its members, and the font dialog applied member by member.
class TFontProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  void Edit() override;
  TPropertyAttributes GetAttributes() override;
};

// A picture: "(None)" or "(TBitmap)". Edit loads a picture file through the
// property's write accessor: a BMP file as its own bytes, any other format
// through EditorDialogs().ReadPictureFile as a 32-bit BMP that keeps its alpha
// channel exactly (graphics/AlphaKey.h).
// "(None)" empties it. Without a write accessor the picture is only shown.
class TPictureProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  void Edit() override;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  std::vector<std::string> GetValues() override;

 private:
  TBitmap* Picture() const;
};

}  // namespace kelhead
