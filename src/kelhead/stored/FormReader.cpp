// Reads a stored form into components through their published properties.

#include <kelhead/stored/FormReader.h>

#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StandardClasses.h>
#include <kelhead/controls/WinControl.h>
#include <kelhead/core/SameText.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/graphics/BmpCodec.h>
#include <kelhead/stored/FormWriter.h>
#include <kelhead/stored/PropertyText.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace kelhead {

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Gives the phrase for a value kind used in "expects X, not Y" messages; "a value" covers any
// enumerator not listed.
const char* KindName(TFormValue::Kind k) {
  switch (k) {
    case TFormValue::Kind::Integer:
      return "a number";
    case TFormValue::Kind::String:
      return "a string";
    case TFormValue::Kind::Ident:
      return "an identifier";
    case TFormValue::Kind::Set:
      return "a set";
    case TFormValue::Kind::Binary:
      return "binary data";
  }
  return "a value";
}

// One reader serves a single Read or ReadInto call. Components it creates are recorded in FCreated
// as they are made, and component references are collected in FReferences to be resolved once
// everything exists.
class TFormReader {
 public:
  TFormReader(TComponent* root, std::string fileName, const TReadOptions& options)
      : FRoot(root), FFile(std::move(fileName)), FOptions(options) {}

  // The stored root's class name must match the root's own class by SameText before anything is
  // changed.
  void Read(const TFormObject& tree) {
    const TClassInfo& rootInfo = FRoot->ClassInfo();
    if (!SameText(rootInfo.Name, tree.ClassName))
      Fail(tree.Pos, "the stored form is of class " + tree.ClassName + ", not " + rootInfo.Name);
    // Alignment waits until everything is read and loaded, then runs once
    // per windowed control, outermost first, so a form of N components
    // loads in time linear in N.
    auto* rootWindow = dynamic_cast<TWinControl*>(FRoot);
    if (rootWindow) rootWindow->DisableAlign();
    try {
      // The root is marked as loading before its name and properties are set, and the flag is
      // cleared again if reading fails.
      FRoot->SetLoading(true);
      FRoot->SetName(tree.Name);
      ApplyProperties(FRoot, tree);
      for (const TFormObject& child : tree.Children) ReadChild(FRoot, child);
      // References are resolved only after the whole tree exists, so a property may name a
      // component stored later in the text.
      ResolveReferences();
    } catch (...) {
      // Frees every component this read created. Properties already applied to the root itself are
      // not undone here.
      Discard();
      FRoot->SetLoading(false);
      if (rootWindow) rootWindow->EnableAlign();
      throw;
    }
    // Loaded runs once everything is read, children first.
    for (TComponent* c : FCreated) c->Loaded();
    FRoot->Loaded();
    // The root's alignment is enabled before the children's, and the children follow in creation
    // order, so outer controls align before inner ones.
    if (rootWindow) rootWindow->EnableAlign();
    for (TComponent* c : FCreated)
      if (auto* window = dynamic_cast<TWinControl*>(c)) window->EnableAlign();
    // Runs after Loaded because saving writes the values the components have worked out for
    // themselves.
    RequireSavable(tree.Pos);
  }

  // Reads objects as new components of the root: controls onto parent, the
  // rest (pop-up menus) beside the root's own. Returns the top ones.
  std::vector<TComponent*> ReadInto(TWinControl* parent, const std::vector<TFormObject>& objects) {
    std::vector<TComponent*> top;
    parent->DisableAlign();
    try {
      for (const TFormObject& object : objects) {
        // This is the index the object's own component will have in FCreated; when its class is
        // skipped, FCreated does not grow and the object adds nothing to the result.
        const std::size_t before = FCreated.size();
        const TClassInfo* info = FindClass(object.ClassName);
        // An unknown class counts as not a control, so it is sent to the root, where ReadChild
        // skips it or fails.
        const bool control = info && info->InheritsFrom(TControl::StaticClassInfo());
        ReadChild(control ? static_cast<TComponent*>(parent) : FRoot, object);
        if (FCreated.size() > before) top.push_back(FCreated[before]);
      }
      // References may name the new components or any component the root already has.
      ResolveReferences();
    } catch (...) {
      Discard();
      parent->EnableAlign();
      throw;
    }
    // Only the new components get Loaded here, and the root does not.
    for (TComponent* c : FCreated) c->Loaded();
    parent->EnableAlign();
    for (TComponent* c : FCreated)
      if (auto* window = dynamic_cast<TWinControl*>(c)) window->EnableAlign();
    // The whole root is written again, with any error reported at the first object's position; an
    // empty list leaves nothing to check.
    if (!objects.empty()) RequireSavable(objects.front().Pos);
    return top;
  }

 private:
  // A component-valued property waiting to be resolved. Instance is the object that owns the
  // property, which for a dotted name can be a sub-object rather than a component.
  struct TReference {
    TPersistent* Instance;
    const TPropInfo* Prop;
    TFormValue Value;
  };

  [[noreturn]] void Fail(TTextPos pos, const std::string& message) { throw EFormError(FFile, pos, message); }

  // A problem the options may step over: true to skip it; otherwise raises it.
  bool Skip(TTextPos pos, const std::string& message) {
    EFormError problem(FFile, pos, message);
    if (FOptions.OnSkippable && FOptions.OnSkippable(problem)) return true;
    throw problem;
  }

  // What was read must save again. Saving lays the form out afresh (long
  // strings in pieces, control characters as codes, values the components
  // worked out for themselves), so a form within the reading limit can pass
  // the limit when written; such a form is refused here, not when saving.
  void RequireSavable(TTextPos pos) {
    try {
      // WriteComponent throws std::invalid_argument for values beyond the writer's limits. Any
      // other exception passes through unchanged.
      WriteComponent(FRoot);
    } catch (const std::invalid_argument& e) {
      Discard();
      Fail(pos, std::string("the form could not be saved again: ") + e.what());
    }
  }

  void Discard() {
    // Walks in reverse creation order, so children are deleted before the components that hold
    // them.
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
      // The root's published field must not keep pointing at the freed component.
      if (const TFieldInfo* field = FRoot->ClassInfo().FindField((*it)->Name())) field->Set(FRoot, nullptr);
      delete *it;
    }
    FCreated.clear();
  }

  void ReadChild(TComponent* enclosing, const TFormObject& object) {
    const TClassInfo* info = FindClass(object.ClassName);
    // When Skip throws, info->Create below is never reached with a missing class. When it returns
    // true, the object and its whole body are dropped.
    if ((!info || !info->Create) && Skip(object.Pos, "unknown class " + object.ClassName)) return;
    // The name is checked against the root's name and root->FindComponent before anything is
    // created for this object.
    if (SameText(object.Name, FRoot->Name()) || FRoot->FindComponent(object.Name))
      Fail(object.Pos, "duplicate name " + object.Name);
    TComponent* component = info->Create(FRoot);
    // The component is recorded right after creation, so that if any later step throws, Discard
    // frees it.
    FCreated.push_back(component);
    // Alignment stays off until Read or ReadInto turns it back on after Loaded.
    if (auto* window = dynamic_cast<TWinControl*>(component)) window->DisableAlign();
    component->SetLoading(true);
    component->SetName(object.Name);
    Attach(enclosing, component, object);
    // A published field on the root with the same name is pointed at the new component, and
    // Discard sets it back to null.
    if (const TFieldInfo* field = FRoot->ClassInfo().FindField(object.Name)) field->Set(FRoot, component);
    ApplyProperties(component, object);
    for (const TFormObject& child : object.Children) ReadChild(component, child);
  }

  // Gives a control its parent and a menu item its menu before any value is read.
  void Attach(TComponent* enclosing, TComponent* component, const TFormObject& object) {
    // Any control needs a windowed enclosing component. Errors thrown by SetParent are reported at
    // the object's position.
    if (auto* control = dynamic_cast<TControl*>(component)) {
      auto* parent = dynamic_cast<TWinControl*>(enclosing);
      if (!parent) Fail(object.Pos, object.Name + " must be placed on a windowed control");
      Guard(object.Pos, [&] { control->SetParent(parent); });
      return;
    }
    if (auto* item = dynamic_cast<TMenuItem*>(component)) {
      // A menu item directly inside a pop-up menu goes into that menu's Items; one inside another
      // item becomes its sub-item.
      if (auto* menu = dynamic_cast<TPopupMenu*>(enclosing))
        menu->Items()->Add(item);
      else if (auto* parentItem = dynamic_cast<TMenuItem*>(enclosing))
        parentItem->Add(item);
      else
        Fail(object.Pos, "menu item " + object.Name + " must be inside a menu");
      return;
    }
    // Any other component must sit directly in the root. For example, a pop-up menu stored inside
    // a panel is refused.
    if (enclosing != FRoot) Fail(object.Pos, object.Name + " cannot be placed inside " + enclosing->Name());
  }

  template <class F>
  void Guard(TTextPos pos, F&& apply) {
    try {
      apply();
    } catch (const EFormError&) {
      throw;
    } catch (const std::exception& e) {
      Fail(pos, e.what());
    }
  }

  void ApplyProperties(TPersistent* instance, const TFormObject& object) {
    for (const TFormProperty& p : object.Properties) ApplyProperty(instance, p);
  }

  void ApplyProperty(TPersistent* instance, const TFormProperty& stored) {
    // FindPropertyPath resolves a dotted name. Holder is the object that owns the property found,
    // and Segment is the part of the name that was found or that failed.
    const TPropertyPath found = FindPropertyPath(instance, stored.Name);
    const std::string segment = Quoted(found.Segment);
    switch (found.Outcome) {
      case TPropertyPath::TOutcome::Found:
        SetValue(found.Holder, *found.Prop, stored.Value, stored.Pos);
        return;
      case TPropertyPath::TOutcome::Unknown:
        Skip(stored.Pos, "unknown property " + segment + " of " + found.Holder->ClassInfo().Name);
        // Whether Skip returned or threw, nothing is applied for an unknown property.
        return;
      case TPropertyPath::TOutcome::NotAGroup:
        Fail(stored.Pos, segment + " of " + found.Holder->ClassInfo().Name + " has no members");
      case TPropertyPath::TOutcome::EmptyGroup:
        Fail(stored.Pos, segment + " of " + found.Holder->ClassInfo().Name + " is empty");
    }
  }

  void Expect(const TFormValue& v, TFormValue::Kind kind, const TPropInfo& prop) {
    if (v.kind != kind) Fail(v.Pos, Quoted(prop.Name) + " expects " + KindName(kind) + ", not " + KindName(v.kind));
  }

  void SetOrdinal(TPersistent* target, const TPropInfo& prop, std::int64_t value, TTextPos pos) {
    if (!prop.SetOrd) Fail(pos, Quoted(prop.Name) + " is read-only");
    Guard(pos, [&] { prop.SetOrd(target, value); });
  }

  // Errors about the value itself are reported at v.Pos, while read-only and setter errors are
  // reported at pos, the property's line.
  void SetValue(TPersistent* target, const TPropInfo& prop, const TFormValue& v, TTextPos pos) {
    switch (prop.Type) {
      case TPropType::Integer:
      case TPropType::Byte: {
        Expect(v, TFormValue::Kind::Integer, prop);
        // For example, a property with range 0..255 given 300 fails with "value 300 out of range
        // for ... (0..255)".
        if (v.Int < prop.Min || v.Int > prop.Max)
          Fail(v.Pos, "value " + std::to_string(v.Int) + " out of range for " + Quoted(prop.Name) + " (" +
                          std::to_string(prop.Min) + ".." + std::to_string(prop.Max) + ")");
        SetOrdinal(target, prop, v.Int, pos);
        return;
      }
      case TPropType::Boolean: {
        Expect(v, TFormValue::Kind::Ident, prop);
        const auto value = OrdinalOfName(prop, v.Text);
        if (!value) Fail(v.Pos, Quoted(prop.Name) + " expects True or False, not " + v.Text);
        SetOrdinal(target, prop, *value, pos);
        return;
      }
      case TPropType::Enum: {
        Expect(v, TFormValue::Kind::Ident, prop);
        const auto index = OrdinalOfName(prop, v.Text);
        if (!index) Fail(v.Pos, "unknown value " + v.Text + " for " + Quoted(prop.Name) + " (" + prop.TypeName + ")");
        SetOrdinal(target, prop, *index, pos);
        return;
      }
      case TPropType::Set: {
        Expect(v, TFormValue::Kind::Set, prop);
        // Members are ORed together, so an empty set stores 0 and a repeated member sets the same
        // bit twice with no effect.
        std::int64_t bits = 0;
        for (std::size_t i = 0; i < v.Members.size(); ++i) {
          const std::string& member = v.Members[i];
          const auto bit = SetMemberBit(prop, member);
          // Reported where the member stands, not at the bracket.
          if (!bit)
            Fail(i < v.MemberPos.size() ? v.MemberPos[i] : v.Pos,
                 "unknown member " + member + " for " + Quoted(prop.Name) + " (" + prop.TypeName + ")");
          bits |= *bit;
        }
        SetOrdinal(target, prop, bits, pos);
        return;
      }
      case TPropType::Color:
      case TPropType::Charset: {
        // A name from the type's table, or a number (a character set's in 0..255).
        const bool charset = prop.Type == TPropType::Charset;
        // A number is taken as it is. Only a character set's number has its range checked here.
        if (v.kind == TFormValue::Kind::Integer) {
          if (charset && (v.Int < 0 || v.Int > 255))
            Fail(v.Pos, "character set " + std::to_string(v.Int) + " out of range (0..255)");
          SetOrdinal(target, prop, v.Int, pos);
          return;
        }
        Expect(v, TFormValue::Kind::Ident, prop);
        const auto named = OrdinalOfName(prop, v.Text);
        if (!named) Fail(v.Pos, (charset ? "unknown character set " : "unknown colour ") + v.Text);
        SetOrdinal(target, prop, *named, pos);
        return;
      }
      case TPropType::String:
        Expect(v, TFormValue::Kind::String, prop);
        if (!prop.SetStr) Fail(pos, Quoted(prop.Name) + " is read-only");
        Guard(pos, [&] { prop.SetStr(target, v.Text); });
        return;
      case TPropType::Binary:
        Expect(v, TFormValue::Kind::Binary, prop);
        try {
          // A bitmap decoding error gets a "broken bitmap" prefix, and any other std::exception
          // keeps its own text. Both are reported at the value.
          prop.SetBinary(target, v.Bytes);
        } catch (const EBmpError& e) {
          Fail(v.Pos, std::string("broken bitmap: ") + e.what());
        } catch (const std::exception& e) {
          Fail(v.Pos, e.what());
        }
        return;
      case TPropType::Event: {
        Expect(v, TFormValue::Kind::Ident, prop);
        // Methods are always looked up on the root's class, whichever component owns the event.
        const TMethodInfo* method = FRoot->ClassInfo().FindMethod(v.Text);
        if (!method) Fail(v.Pos, "unknown method " + v.Text + " of " + FRoot->ClassInfo().Name);
        TComponent* root = FRoot;
        // The closure calls the method on the root, and the method name is kept so the writer can
        // store the event again as an identifier.
        TNotifyEvent event{method->Name, [root, call = method->Call](TObject* sender) { call(root, sender); }};
        Guard(pos, [&] { prop.SetEvent(target, event); });
        return;
      }
      case TPropType::Component:
        Expect(v, TFormValue::Kind::Ident, prop);
        // The value is copied and resolved later by ResolveReferences.
        FReferences.push_back({target, &prop, v});
        return;
      case TPropType::Object:
        // An object property cannot be assigned as a whole; only its members can, through a dotted
        // name.
        Fail(pos, Quoted(prop.Name) + " is a group of values; set its members, like " + prop.Name + ".Name");
      case TPropType::Editor:
        Fail(pos, Quoted(prop.Name) + " is not stored");
    }
  }

  void ResolveReferences() {
    for (const TReference& r : FReferences) {
      // A name is looked up first against the root itself by SameText, then among the root's
      // components; if it is skipped, the property is left unset.
      TComponent* found = SameText(r.Value.Text, FRoot->Name()) ? FRoot : FRoot->FindComponent(r.Value.Text);
      if (!found && Skip(r.Value.Pos, "unknown component " + r.Value.Text)) continue;
      Guard(r.Value.Pos, [&] { r.Prop->SetComponent(r.Instance, found); });
    }
  }

  TComponent* FRoot;
  std::string FFile;
  // Held by reference, so the options must outlive the reader; the public functions below create
  // the reader only for the length of one call.
  const TReadOptions& FOptions;
  // Kept in creation order, with each component ahead of its children.
  std::vector<TComponent*> FCreated;
  std::vector<TReference> FReferences;
};

}  // namespace

// The stream is captured by reference and must outlive the options. It is flushed after each
// warning, so warnings already written stay visible even if the read stops later. A line looks
// like "main.frm:12:5: warning: unknown property ... (skipped)".
TReadOptions SkipWithWarnings(std::ostream& warnings) {
  TReadOptions options;
  options.OnSkippable = [&warnings](const EFormError& problem) {
    warnings << problem.File() << ":" << problem.Pos().Line << ":" << problem.Pos().Column
             << ": warning: " << problem.Message() << " (skipped)\n";
    warnings.flush();
    return true;
  };
  return options;
}

void ReadComponent(TComponent* root, std::string_view text, const std::string& fileName, const TReadOptions& options) {
  RegisterStandardClasses();
  // The text is parsed completely before the reader starts, so a syntax error leaves the root
  // untouched.
  const TFormObject tree = ParseFormText(text, fileName);
  TFormReader(root, fileName, options).Read(tree);
}

std::vector<TComponent*> ReadComponentsInto(TComponent* root, TWinControl* parent,
                                            const std::vector<TFormObject>& objects, const std::string& fileName,
                                            const TReadOptions& options) {
  RegisterStandardClasses();
  return TFormReader(root, fileName, options).ReadInto(parent, objects);
}

TComponent* ReadNewComponent(TComponent* owner, std::string_view text, const std::string& fileName,
                             const TReadOptions& options) {
  RegisterStandardClasses();
  const TFormObject tree = ParseFormText(text, fileName);
  const TClassInfo* info = FindClass(tree.ClassName);
  if (!info || !info->Create) throw EFormError(fileName, tree.Pos, "unknown class " + tree.ClassName);
  // The unique_ptr frees the new root if Read throws. Only on success is ownership handed to the
  // caller.
  std::unique_ptr<TComponent> root(info->Create(owner));
  TFormReader(root.get(), fileName, options).Read(tree);
  return root.release();
}

}  // namespace kelhead
