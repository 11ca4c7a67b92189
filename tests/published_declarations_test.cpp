// Every registered class against its own published declaration: for each
// enumeration and set property (groups such as Font and Gradient included) the
// writer stores each member under its name, the reader takes that name back to
// the same value, and the inspector shows and accepts the same name; for each
// property with a default, a fresh component holds it and the writer omits it.

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StandardClasses.h>
#include <kelhead/design/PropertyEditors.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

constexpr const char* kSubjectName = "Subject1";

// One ordinal property reachable from a class, by its dotted path.
struct TCase {
  const TClassInfo* Class;
  std::string Path;
  const TPropInfo* Prop;
  std::string Title() const { return Class->Name + "." + Path; }
};

void CollectOrdinals(const TClassInfo& owner, const TClassInfo& info, const std::string& prefix, TPersistent* sample,
                     std::vector<TCase>& out) {
  for (const TPropInfo& p : info.Props) {
    // Groups edited member by member (Font, Gradient); a picture replaced whole is no group.
    if (p.Type == TPropType::Object && p.GetObject && !p.SetObject) {
      if (TPersistent* group = p.GetObject(sample))
        CollectOrdinals(owner, group->ClassInfo(), prefix + p.Name + ".", group, out);
      continue;
    }
    if (p.IsOrdinal() && p.GetOrd && p.SetOrd) out.push_back({&owner, prefix + p.Name, &p});
  }
}

bool IsForm(const TClassInfo& c) { return c.InheritsFrom(TForm::StaticClassInfo()); }

// A form holding one fresh component of the class (or a fresh form itself),
// placed where the reader would place it.
struct TSubject {
  std::unique_ptr<TComponent> Root;
  TComponent* Component = nullptr;

  explicit TSubject(const TClassInfo& c) {
    if (IsForm(c)) {
      Root.reset(c.Create(nullptr));
      Root->SetName("Form1");
      Component = Root.get();
      return;
    }
    Root = std::make_unique<TForm>(nullptr);
    Root->SetName("Form1");
    Component = c.Create(Root.get());
    if (auto* item = dynamic_cast<TMenuItem*>(Component)) {
      auto* menu = new TPopupMenu(Root.get());
      menu->SetName("Menu1");
      menu->Items()->Add(item);
    }
    Component->SetName(kSubjectName);
    if (auto* control = dynamic_cast<TControl*>(Component)) control->SetParent(static_cast<TForm*>(Root.get()));
  }

  // Reads a stored form as a new root and picks out the same component in it.
  TSubject(const std::string& text, bool isForm) {
    Root.reset(ReadNewComponent(nullptr, text, "table.txt"));
    Component = isForm ? Root.get() : Root->FindComponent(kSubjectName);
  }
};

// The object at the end of a dotted path, and the property it names.
TPersistent* Target(TPersistent* instance, const std::string& path) {
  std::string rest = path;
  for (std::size_t dot; (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1))
    instance = instance->ClassInfo().FindProp(rest.substr(0, dot))->GetObject(instance);
  return instance;
}

const TFormObject* FindObject(const TFormObject& object, const std::string& name) {
  if (object.Name == name) return &object;
  for (const TFormObject& child : object.Children)
    if (const TFormObject* found = FindObject(child, name)) return found;
  return nullptr;
}

// The subject's stored value of a property, or nullptr when it is omitted.
const TFormValue* StoredValue(const TFormObject& tree, const std::string& objectName, const std::string& path) {
  const TFormObject* object = FindObject(tree, objectName);
  if (!object) return nullptr;
  for (const TFormProperty& p : object->Properties)
    if (p.Name == path) return &p.Value;
  return nullptr;
}

std::vector<TCase> AllOrdinalCases() {
  RegisterStandardClasses();
  std::vector<TCase> cases;
  for (const TClassInfo* c : RegisteredClasses()) {
    if (!c->Create) continue;
    TSubject sample(*c);
    CollectOrdinals(*c, *c, "", sample.Component, cases);
  }
  return cases;
}

TEST(PublishedDeclarations, RegistryHoldsTheStandardClassesAndTheHeaderLabel) {
  RegisterStandardClasses();
  std::vector<std::string> names;
  for (const TClassInfo* c : RegisteredClasses()) names.push_back(c->Name);
  for (const char* expected : {"TEdit", "TForm", "TKelHeadLabel", "TLabel", "TMenuItem", "TPanel", "TPopupMenu"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

// One member of one property: typed into the inspector of a fresh component,
// written, read back and shown again. A failed assertion ends only this member.
void CheckMember(const TCase& c, std::size_t index) {
  const bool isSet = c.Prop->Type == TPropType::Set;
  const std::string& name = c.Prop->Names[index];
  const std::int64_t value = isSet ? std::int64_t{1} << index : std::int64_t(index);
  const std::string typed = isSet ? "[" + name + "]" : name;
  SCOPED_TRACE(c.Title() + " = " + typed);
  const std::string objectName = IsForm(*c.Class) ? "Form1" : kSubjectName;

  TSubject subject(*c.Class);
  TPersistent* target = Target(subject.Component, c.Path);
  CreatePropertyEditor(target, *c.Prop, subject.Root.get())->SetValue(typed);
  ASSERT_EQ(c.Prop->GetOrd(target), value) << "the inspector did not take its own name";
  EXPECT_EQ(CreatePropertyEditor(target, *c.Prop, subject.Root.get())->GetValue(), typed);

  // Written under that name, unless it is the default.
  const std::string text = WriteComponent(subject.Root.get());
  const TFormObject tree = ParseFormText(text, "table.txt");
  const TFormValue* stored = StoredValue(tree, objectName, c.Path);
  if (c.Prop->Default && *c.Prop->Default == value) {
    EXPECT_EQ(stored, nullptr) << text;
  } else if (!c.Prop->StoredWhen || c.Prop->StoredWhen(target)) {
    ASSERT_NE(stored, nullptr) << text;
    if (isSet)
      EXPECT_EQ(stored->Members, std::vector<std::string>{name});
    else
      EXPECT_EQ(stored->Text, name);
  }

  // Read back to the same value, which the inspector shows by the same name.
  TSubject back(text, IsForm(*c.Class));
  ASSERT_NE(back.Component, nullptr) << text;
  TPersistent* readTarget = Target(back.Component, c.Path);
  EXPECT_EQ(c.Prop->GetOrd(readTarget), value) << text;
  EXPECT_EQ(CreatePropertyEditor(readTarget, *c.Prop, back.Root.get())->GetValue(), typed);
}

TEST(PublishedDeclarations, EveryMemberNameIsWrittenReadAndShownAlike) {
  for (const TCase& c : AllOrdinalCases())
    if (c.Prop->Type == TPropType::Enum || c.Prop->Type == TPropType::Set)
      for (std::size_t i = 0; i < c.Prop->Names.size(); ++i) CheckMember(c, i);
}

TEST(PublishedDeclarations, FreshComponentsHoldTheirDefaultsAndTheWriterOmitsThem) {
  for (const TCase& c : AllOrdinalCases()) {
    if (!c.Prop->Default) continue;
    SCOPED_TRACE(c.Title());
    TSubject subject(*c.Class);
    EXPECT_EQ(c.Prop->GetOrd(Target(subject.Component, c.Path)), *c.Prop->Default);
    const std::string text = WriteComponent(subject.Root.get());
    const std::string objectName = IsForm(*c.Class) ? "Form1" : kSubjectName;
    const TFormObject tree = ParseFormText(text, "table.txt");
    EXPECT_EQ(StoredValue(tree, objectName, c.Path), nullptr) << text;
  }
}

}  // namespace
