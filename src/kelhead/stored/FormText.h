#pragma once
// Text layout of a stored component tree:
//
//   object Name: TClassName
//     Property.Path = value
//     object Child: TChildClass
//       ...
//     end
//   end
//
// ParseFormText turns such text into a syntax tree that remembers where each
// item came from; WriteFormText produces the canonical text of a tree.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

// A place in the source text, both parts 1-based. Zero means "not from text".
struct TTextPos {
  int Line = 0;
  int Column = 0;
};

struct TFormValue {
  enum class Kind { Integer, String, Ident, Set, Binary };
  Kind kind = Kind::Integer;
  std::int32_t Int = 0;
  std::string Text;                  // string contents (raw bytes) or identifier
  std::vector<std::string> Members;  // set members
  std::vector<TTextPos> MemberPos;   // where each member stands (empty when not from text)
  std::vector<std::uint8_t> Bytes;   // binary data
  TTextPos Pos;
};

struct TFormProperty {
  std::string Name;  // may be dotted: Font.Style
  TFormValue Value;
  TTextPos Pos;
};

struct TFormObject {
  std::string Name;
  std::string ClassName;
  TTextPos Pos;
  std::vector<TFormProperty> Properties;  // in text order
  std::vector<TFormObject> Children;      // in text order
};

// Malformed form text. what() reads "file:line:column: message".
class EFormError : public std::runtime_error {
 public:
  EFormError(std::string file, TTextPos pos, std::string message);
  const std::string& File() const { return file_; }
  TTextPos Pos() const { return pos_; }
  const std::string& Message() const { return message_; }

 private:
  std::string file_;
  TTextPos pos_;
  std::string message_;
};

// Limits that keep hostile input from exhausting the stack or memory. They are
// enforced while reading, before anything larger is allocated.
constexpr int MaxFormNestingDepth = 32;                // objects, root included
constexpr std::size_t MaxFormStringBytes = 1u << 20;   // one string value
constexpr std::size_t MaxFormBinaryBytes = 16u << 20;  // one binary value
constexpr std::size_t MaxFormTextBytes = 64u << 20;    // the whole text

// Parses one root object. fileName is only used in error messages.
// Throws EFormError on any malformed or over-limit input.
TFormObject ParseFormText(std::string_view text, const std::string& fileName);
// Parses one or more objects written one after another (at least one).
std::vector<TFormObject> ParseFormObjects(std::string_view text, const std::string& fileName);

// Canonical text of a tree, ending with a newline. Throws std::invalid_argument
// for a tree the parser would not read back (invalid identifiers, a property
// named "object"/"end", values or nesting beyond the limits above).
std::string WriteFormText(const TFormObject& root);

// The first lines of object as WriteFormText writes it at a nesting level
// (the root's is 0): its object line and its properties, without its
// children and its end line. Throws as WriteFormText does.
std::string WriteFormObjectHead(const TFormObject& object, int level);

// The text of one value as WriteFormText writes it for a top-level property:
// continuation lines of long strings and binary data are indented two spaces.
std::string FormatFormValue(const TFormValue& v);

}  // namespace kelhead
