#include "GeneratedForm.h"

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

#include <kelhead/KelHeadLabel.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/stored/StandInForm.h>

#include "FormFile.h"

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
    {"TKelHeadLabel", "kelhead/KelHeadLabel.h", "kelhead::RegisterKelHeadLabel();"},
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

// Names a stored form may give that C++ keeps for itself.
bool IsCppKeyword(std::string_view name) {
  static const std::set<std::string_view> keywords = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
      "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
      "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
      "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
      "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
      "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
      "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
      "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
      "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
  return keywords.count(name) > 0;
}

void CheckName(const std::string& path, const std::string& what, const std::string& name) {
  if (IsCppKeyword(name))
    throw std::runtime_error(path + ": the " + what + " " + name +
                             " is a C++ keyword, so it cannot be a member of the form's class");
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Every method bound to an event of component, in published order.
void CollectHandlers(TComponent* component, std::vector<std::string>& handlers) {
  for (const TPropInfo& prop : component->ClassInfo().Props) {
    if (prop.Type != TPropType::Event || !prop.GetEvent) continue;
    const std::string method = prop.GetEvent(component).MethodName;
    if (!method.empty() && std::find(handlers.begin(), handlers.end(), method) == handlers.end())
      handlers.push_back(method);
  }
}

std::string FileName(const TFormOutline& outline) {
  return std::filesystem::path(outline.SourcePath).filename().string();
}

std::string Opening(const std::string& space) { return space.empty() ? "" : "namespace " + space + " {\n\n"; }
std::string Closing(const std::string& space) {
  return space.empty() ? "" : "\n}  // namespace " + space + "\n";
}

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
  outline.ClassName = form->ClassInfo().Name;
  outline.ResourceName = Upper(outline.ClassName);
  CollectHandlers(form.get(), outline.Handlers);
  std::set<std::string_view> headers = {"kelhead/controls/Forms.h"};
  std::set<std::string_view> registrations;
  for (TComponent* component : form->Components()) {
    const std::string& className = component->ClassInfo().Name;
    const TKnownClass* known = FindKnownClass(className);
    if (!known)
      throw std::runtime_error(path + ": " + component->Name() + " is a " + className +
                               ", a class the generated form cannot declare");
    CheckName(path, "component name", component->Name());
    outline.Members.push_back({component->Name(), className});
    headers.insert(known->Header);
    if (!known->Registration.empty()) registrations.insert(known->Registration);
    CollectHandlers(component, outline.Handlers);
  }
  for (const std::string& handler : outline.Handlers) CheckName(path, "handler", handler);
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
    << "#pragma once\n\n#include <string>\n#include <string_view>\n\n";
  for (const std::string& header : outline.Headers) h << "#include <" << header << ">\n";
  h << "#include <kelhead/core/TypeInfo.h>\n\n" << Opening(space);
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
    for (const std::string& handler : outline.Handlers)
      h << "  virtual void " << handler << "(kelhead::TObject* sender) = 0;\n";
  }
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
  s << "std::string_view " << base << "::StoredLayout() {\n"
    << "  return {reinterpret_cast<const char*>(Layout), sizeof Layout};\n}\n\n";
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
    s << "        Field(\"" << member.Name << "\", &" << base << "::" << member.Name << "),\n";
  s << "    };\n    c.Methods = {\n";
  for (const std::string& handler : outline.Handlers)
    s << "        {\"" << handler << "\", [](kelhead::TPersistent* self, kelhead::TObject* sender) { static_cast<" << base
      << "*>(self)->" << handler << "(sender); }},\n";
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
