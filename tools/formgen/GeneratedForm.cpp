#include "GeneratedForm.h"

#include <kelhead/controls/Forms.h>
#include <kelhead/core/SameText.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/StandInForm.h>

#include "FormFile.h"
#include "MemberNames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace kelhead::formgen {

namespace {

// The classes a generated form can hold: where each is declared, and what
// registers it with the reader when the framework does not do so itself.
struct TKnownClass {
  std::string_view Name;
  std::string_view Header;
  std::string_view Registration;
};
constexpr TKnownClass KnownClasses[] = {
    {"TKelHeadLabel", "kelhead/headlabel/KelHeadLabel.h", "kelhead::RegisterKelHeadLabel();"},
    {"TLabel", "kelhead/controls/StdCtrls.h", ""},
    {"TEdit", "kelhead/controls/StdCtrls.h", ""},
    {"TPanel", "kelhead/controls/ExtCtrls.h", ""},
    {"TPopupMenu", "kelhead/controls/Menus.h", ""},
    {"TMenuItem", "kelhead/controls/Menus.h", ""},
};

const TKnownClass* FindKnownClass(std::string_view name) {
  for (const TKnownClass& known : KnownClasses)
    if (known.Name == name) return &known;
  return nullptr;
}

// The template parameter of CheckHandlersOf: a member of that name would hide it.
constexpr std::string_view DerivedParameter = "TDerivedForm";

// Names the generated class declares itself.
bool IsGeneratedMember(std::string_view name, const std::string& className) {
  return name == "StoredLayout" || name == "RegisterLayout" || name == "ClassInfo" || name == "StaticClassInfo" ||
         name == "CheckHandlersOf" || name == DerivedParameter || name == className || name == className + "Base";
}

// Refuses, at the place the form gives it, a name that cannot be a member of
// the generated class; what says whose name it is.
void CheckMemberName(const std::string& path, TTextPos pos, const std::string& what, const std::string& name,
                     const std::string& className) {
  std::string problem = IdentifierProblem(name);
  if (problem.empty() && IsGeneratedMember(name, className))
    problem = name + " is a name the generated class " + className + "Base declares";
  if (!problem.empty())
    throw EFormError(path, pos, "the " + what + " " + problem + ", so it cannot be a member of the form's class");
}

// A handler must also leave TForm's virtual functions visible.
void CheckHandlerName(const std::string& path, TTextPos pos, const std::string& name, const std::string& className) {
  CheckMemberName(path, pos, "handler", name, className);
  if (IsFormVirtual(name))
    throw EFormError(path, pos,
                     "the handler " + name +
                         " has the name of a virtual member function of kelhead::TForm "
                         "or its bases, which it would hide");
}

std::string FileName(const TFormOutline& outline) {
  return std::filesystem::path(outline.SourcePath).filename().string();
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Every method the reader bound to an event of component.
void CollectBoundMethods(TComponent* component, std::vector<std::string>& methods) {
  for (const TPropInfo& prop : component->ClassInfo().Props)
    if (prop.Type == TPropType::Event && prop.GetEvent && !prop.GetEvent(component).MethodName.empty())
      methods.push_back(prop.GetEvent(component).MethodName);
}

bool ContainsSameText(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
}

// The handlers in the order the text binds them, each under the spelling of
// its first binding (method names ignore case, so later bindings may differ).
// bound: what the reader bound, which tells events from other identifiers.
void CollectHandlers(const TFormObject& object, const std::vector<std::string>& bound,
                     std::vector<TFormHandler>& handlers) {
  for (const TFormProperty& p : object.Properties) {
    const std::string_view last = std::string_view(p.Name).substr(p.Name.rfind('.') + 1);
    if (!last.starts_with("On") || p.Value.kind != TFormValue::Kind::Ident) continue;
    const std::string& method = p.Value.Text;
    const bool known =
        std::any_of(handlers.begin(), handlers.end(), [&](const TFormHandler& h) { return SameText(h.Name, method); });
    if (!known && ContainsSameText(bound, method)) handlers.push_back({method, p.Value.Pos});
  }
  for (const TFormObject& child : object.Children) CollectHandlers(child, bound, handlers);
}

// Where the form declares each component: the "object" line of its name.
void CollectPlaces(const TFormObject& object, std::vector<std::pair<std::string, TTextPos>>& places) {
  for (const TFormObject& child : object.Children) {
    places.emplace_back(child.Name, child.Pos);
    CollectPlaces(child, places);
  }
}

TTextPos PlaceOf(const std::vector<std::pair<std::string, TTextPos>>& places, const std::string& name) {
  for (const auto& [placed, pos] : places)
    if (placed == name) return pos;
  return {};
}

// The namespace the generated source's own helpers are named through, so a
// member of the same name (Layout, Field) cannot hide them.
std::string Qualifier(const std::string& space) {
  if (space.empty()) return "::";
  return (space.starts_with("::") ? "" : "::") + space + "::";
}

// text as the contents of a C++ string literal.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Where a name stands in the form, as the reader's errors say it.
std::string Place(const TFormOutline& outline, TTextPos pos) {
  return FileName(outline) + ":" + std::to_string(pos.Line) + ":" + std::to_string(pos.Column);
}

std::string Opening(const std::string& space) { return space.empty() ? "" : "namespace " + space + " {\n\n"; }
std::string Closing(const std::string& space) { return space.empty() ? "" : "\n}  // namespace " + space + "\n"; }

}  // namespace

TFormOutline ReadOutline(const std::string& path) {
  TFormOutline outline;
  outline.SourcePath = path;
  outline.Text = ReadStoredFormFile(path);
  // The generator shows no window; the reader still wants the window system.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application()->Initialize();
  RegisterKelHeadLabel();
  const auto form = std::make_unique<TStandInForm>(nullptr, outline.Text, path);
  // The reader took the text, so the parser does too; its tree keeps where
  // each name stands and how each binding spells its method.
  const TFormObject tree = ParseFormText(outline.Text, path);
  std::vector<std::pair<std::string, TTextPos>> places;
  CollectPlaces(tree, places);
  outline.ClassName = form->ClassInfo().Name;
  outline.ResourceName = Upper(outline.ClassName);
  if (const std::string problem = IdentifierProblem(outline.ClassName); !problem.empty())
    throw EFormError(path, tree.Pos, "the form's class name " + problem + ", so it cannot name a C++ class");
  std::vector<std::string> bound;
  CollectBoundMethods(form.get(), bound);
  std::set<std::string_view> headers = {"kelhead/controls/Forms.h"};
  std::set<std::string_view> registrations;
  for (TComponent* component : form->Components()) {
    const std::string& className = component->ClassInfo().Name;
    const TKnownClass* known = FindKnownClass(className);
    const TTextPos pos = PlaceOf(places, component->Name());
    if (!known)
      throw EFormError(path, pos,
                       component->Name() + " is a " + className + ", a class the generated form cannot declare");
    CheckMemberName(path, pos, "component name", component->Name(), outline.ClassName);
    outline.Members.push_back({component->Name(), className, pos});
    headers.insert(known->Header);
    if (!known->Registration.empty()) registrations.insert(known->Registration);
    CollectBoundMethods(component, bound);
  }
  CollectHandlers(tree, bound, outline.Handlers);
  for (const TFormHandler& handler : outline.Handlers) {
    CheckHandlerName(path, handler.Pos, handler.Name, outline.ClassName);
    for (const TFormMember& member : outline.Members)
      if (SameText(member.Name, handler.Name))
        throw EFormError(path, handler.Pos,
                         "the handler " + handler.Name + " has the name of the component " + member.Name +
                             " (names in a form ignore case), so both cannot be "
                             "members of the form's class");
  }
  outline.Headers.assign(headers.begin(), headers.end());
  outline.Registrations.assign(registrations.begin(), registrations.end());
  return outline;
}

std::string HeaderText(const TFormOutline& outline, const std::string& space) {
  const std::string base = outline.ClassName + "Base";
  std::ostringstream h;
  h << "// Generated by kelhead-formgen from " << FileName(outline) << "; do not edit.\n"
    << "// " << outline.ClassName << " derives from " << base
    << ", defines every handler declared below and reads its layout by constructing the base.\n"
    << "#pragma once\n\n#include <string>\n#include <string_view>\n#include <type_traits>\n\n";
  for (const std::string& header : outline.Headers) h << "#include <" << header << ">\n";
  h << "#include <kelhead/core/TypeInfo.h>\n\n";
  // A macro of that name, from a header included before this one or from the
  // command line, would replace the member: say so where the form gives it.
  h << "// Every member keeps the form's name.\n";
  const auto guard = [&](const std::string& name, TTextPos pos, const std::string& what) {
    h << "#ifdef " << name << "\n#error \"" << Escaped(Place(outline, pos)) << ": the " << what << " " << name
      << " is a macro here, so it cannot be a member of the form's class\"\n#endif\n";
  };
  for (const TFormMember& member : outline.Members) guard(member.Name, member.Pos, "component name");
  for (const TFormHandler& handler : outline.Handlers) guard(handler.Name, handler.Pos, "handler");
  h << "\n" << Opening(space);
  h << "class " << base << " : public kelhead::TForm {\n public:\n";
  h << "  // The stored form as built into the program.\n"
    << "  static std::string_view StoredLayout();\n"
    << "  // Registers the stored form as the resource " << outline.ResourceName
    << " and the classes it holds; safe to call twice.\n"
    << "  static void RegisterLayout();\n\n";
  for (const TFormMember& member : outline.Members)
    h << "  kelhead::" << member.ClassName << "* " << member.Name << " = nullptr;\n";
  if (!outline.Handlers.empty()) {
    h << "\n  // The handlers " << FileName(outline) << " binds; they do not run while the layout is read.\n";
    for (const TFormHandler& handler : outline.Handlers)
      h << "  virtual void " << handler.Name << "(kelhead::TObject* sender) = 0;\n";
  }
  // A form class that lacks a handler is abstract; the application completes
  // this class before it creates a form, so the first error names the handler.
  const std::string derived(DerivedParameter);
  h << "\n  // Does not compile, naming the handler, for a form class " << derived
    << " that does not define every handler above.\n"
    << "  template <class " << derived << ">\n  struct CheckHandlersOf {\n";
  for (const TFormHandler& handler : outline.Handlers)
    h << "    static_assert(!std::is_same_v<decltype(&" << derived << "::" << handler.Name << "), void (" << base
      << "::*)(kelhead::TObject*)>,\n"
      << "                  \"" << Escaped(Place(outline, handler.Pos))
      << ": the form class does not define the handler " << handler.Name << "(kelhead::TObject* sender)\");\n";
  h << "  };\n";
  h << "\n  static const kelhead::TClassInfo& StaticClassInfo();\n"
    << "  const kelhead::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }\n\n"
    << "  // Reads layout (by default the built-in one) into the new form; sourceName\n"
    << "  // names it in the reader's errors. A derived class takes it over with\n"
    << "  // using " << base << "::" << base << ";\n"
    << "  explicit " << base << "(kelhead::TComponent* owner, std::string_view layout = StoredLayout(),\n"
    << "      const std::string& sourceName = \"" << outline.ResourceName << "\");\n"
    << "};\n"
    << Closing(space);
  return h.str();
}

std::string SourceText(const TFormOutline& outline, const std::string& stem, const std::string& space) {
  const std::string base = outline.ClassName + "Base";
  std::ostringstream s;
  s << "// Generated by kelhead-formgen from " << FileName(outline) << "; do not edit.\n"
    << "#include \"" << stem << "Base.h\"\n\n"
    << "#include <kelhead/core/Resources.h>\n#include <kelhead/stored/FormReader.h>\n\n"
    << Opening(space) << "namespace {\n\nconst unsigned char Layout[] = {";
  for (std::size_t i = 0; i < outline.Text.size(); ++i) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02x,", unsigned(std::uint8_t(outline.Text[i])));
    s << (i % 16 == 0 ? "\n    " : "") << byte;
  }
  s << "\n};\n\n"
    << "template <class T>\n"
    << "kelhead::TFieldInfo Field(const char* name, T* " << base << "::*member) {\n"
    << "  return {name, [member, name = std::string(name)](kelhead::TPersistent* self, kelhead::TComponent* value) {\n"
    << "            T* typed = dynamic_cast<T*>(value);\n"
    << "            if (value && !typed) throw kelhead::EInvalidOperation(name + \" has the wrong class\");\n"
    << "            static_cast<" << base << "*>(self)->*member = typed;\n"
    << "          }};\n"
    << "}\n\n}  // namespace\n\n";
  // Named through their namespace: a component may be called Layout or Field.
  const std::string layout = Qualifier(space) + "Layout", field = Qualifier(space) + "Field";
  s << "std::string_view " << base << "::StoredLayout() {\n"
    << "  return {reinterpret_cast<const char*>(" << layout << "), sizeof " << layout << "};\n}\n\n";
  s << "void " << base << "::RegisterLayout() {\n  static const bool done = [] {\n";
  for (const std::string& registration : outline.Registrations) s << "    " << registration << "\n";
  s << "    kelhead::RegisterResource(\"" << outline.ResourceName << "\", StoredLayout());\n"
    << "    return true;\n  }();\n  (void)done;\n}\n\n";
  s << base << "::" << base << "(kelhead::TComponent* owner, std::string_view layout, const std::string& sourceName)\n"
    << "    : kelhead::TForm(owner) {\n  RegisterLayout();\n  kelhead::ReadComponent(this, layout, sourceName);\n}\n\n";
  s << "const kelhead::TClassInfo& " << base << "::StaticClassInfo() {\n"
    << "  static const kelhead::TClassInfo info = [] {\n"
    << "    kelhead::TClassInfo c = kelhead::TForm::StaticClassInfo();\n"
    << "    c.Name = \"" << outline.ClassName << "\";\n"
    << "    c.Parent = &kelhead::TForm::StaticClassInfo();\n"
    << "    c.Create = nullptr;\n"
    << "    c.Fields = {\n";
  for (const TFormMember& member : outline.Members)
    s << "        " << field << "(\"" << member.Name << "\", &" << base << "::" << member.Name << "),\n";
  s << "    };\n    c.Methods = {\n";
  for (const TFormHandler& handler : outline.Handlers)
    s << "        {\"" << handler.Name << "\", [](kelhead::TPersistent* self, kelhead::TObject* sender) { static_cast<"
      << base << "*>(self)->" << handler.Name << "(sender); }},\n";
  s << "    };\n    return c;\n  }();\n  return info;\n}\n" << Closing(space);
  return s.str();
}

void WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text) return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace kelhead::formgen
