/*
 * Turns a syntax tree back into form text and builds the error type used for form problems.
 * WriteFormText recurses through AppendObject, which checks names and depth in AppendObjectHead
 * and writes each value through AppendValue and AppendStringLiteral. Every check throws
 * std::invalid_argument before a tree the parser would refuse can leave as text. The form reader
 * relies on that when it saves a freshly read form again to prove it can be stored. The limits
 * checked here are the same constants the parser enforces, so any text written here stays within
 * what the parser accepts.
 */
#include <kelhead/stored/FormText.h>

#include <kelhead/core/Utf8.h>
#include <kelhead/stored/FormLexer_p.h>

#include <algorithm>
#include <utility>

namespace kelhead {

namespace {

// Strings longer than this many bytes are written as several quoted pieces joined by " +".
constexpr std::size_t kStringPieceBytes = 64;
constexpr std::size_t kBinaryLineBytes = 32;  // 64 hex digits

// Each nesting level indents by two spaces.
void AppendIndent(std::string& out, int level) { out.append(std::size_t(level) * 2, ' '); }

void Require(bool ok, const std::string& message) {
  if (!ok) throw std::invalid_argument(message);
}

// Printable characters inside quotes as UTF-8 (a quote doubled), control
// characters as #n codes, so a saved form reads well in any editor.
void AppendStringLiteral(std::string& out, std::string_view s) {
  // The empty string still needs a literal, so it is written as two quotes.
  if (s.empty()) {
    out += "''";
    return;
  }
  // Characters are copied in runs rather than one by one. Toggling quoted opens and closes the
  // quotes between runs, so "a'b" followed by a newline comes out as 'a''b'#10, and a leading
  // quote gives '''x' for "'x".
  bool quoted = false;
  std::size_t at = 0;
  std::size_t run = 0;  // start of the printable characters not yet copied
  while (at < s.size()) {
    const std::size_t start = at;
    char32_t c;
    // DecodeUtf8 moves at past one character; the error names the byte offset where the bad
    // sequence starts.
    if (!DecodeUtf8(s, at, c))
      throw std::invalid_argument("string value is not valid UTF-8 (byte " + std::to_string(start) + ")");
    const bool printable = !IsControlCode(c);
    if (printable && c != '\'') {
      if (!quoted) {
        out += '\'';
        quoted = true;
        run = start;
      }
      continue;
    }
    out.append(s.substr(run, start - run));
    // A quote is opened before a doubled quote and closed before a #n code, so the state always
    // matches the next item written.
    if (printable != quoted) {
      out += '\'';
      quoted = printable;
    }
    if (!printable) {
      out += '#';
      out += std::to_string(c);
    } else {
      out += "''";
    }
    run = at;
  }
  if (quoted) {
    out.append(s.substr(run));
    out += '\'';
  }
}

// level is the indentation of the property line; continuation lines go one deeper.
void AppendValue(std::string& out, const TFormValue& v, int level) {
  switch (v.kind) {
    case TFormValue::Kind::Integer:
      out += std::to_string(v.Int);
      break;
    case TFormValue::Kind::Ident:
      Require(IsFormIdentifier(v.Text, true), "invalid identifier value \"" + v.Text + "\"");
      out += v.Text;
      break;
    case TFormValue::Kind::Set:
      out += '[';
      for (std::size_t i = 0; i < v.Members.size(); ++i) {
        Require(IsFormIdentifier(v.Members[i], true), "invalid set member \"" + v.Members[i] + "\"");
        if (i > 0) out += ", ";
        out += v.Members[i];
      }
      out += ']';
      break;
    case TFormValue::Kind::String: {
      // The length is checked on the whole value before it is split into pieces.
      Require(v.Text.size() <= MaxFormStringBytes, "string too long (limit 1 MiB)");
      const std::string_view text = v.Text;
      // Pieces end on character boundaries, so each one is valid UTF-8 by itself.
      std::size_t at = 0;
      // A do-while runs at least once, so an empty string still writes ''.
      do {
        // Utf8Floor backs the cut up to a character boundary. For example, 130 ASCII bytes become
        // pieces of 64, 64 and 2, each piece after the first on its own line one level deeper.
        std::size_t end = Utf8Floor(text, std::min(text.size(), at + kStringPieceBytes));
        // When backing up would leave an empty piece, the raw byte cut is used so that the loop
        // still advances.
        if (end <= at) end = std::min(text.size(), at + kStringPieceBytes);
        if (at > 0) {
          out += " +\n";
          AppendIndent(out, level + 1);
        }
        AppendStringLiteral(out, text.substr(at, end - at));
        at = end;
      } while (at < text.size());
      break;
    }
    case TFormValue::Kind::Binary: {
      Require(v.Bytes.size() <= MaxFormBinaryBytes, "binary data too large (limit 16 MiB)");
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '{';
      for (std::size_t i = 0; i < v.Bytes.size(); ++i) {
        // A line break comes before every group of 32 bytes, including the first, so empty data
        // writes "{}" and other data starts on the line after the brace.
        if (i % kBinaryLineBytes == 0) {
          out += '\n';
          AppendIndent(out, level + 1);
        }
        out += kHex[v.Bytes[i] >> 4];
        out += kHex[v.Bytes[i] & 0xF];
      }
      out += '}';
      break;
    }
  }
}

void AppendObjectHead(std::string& out, const TFormObject& obj, int level) {
  // Root is level 0, so levels 0 to 31 allow 32 objects, the root included.
  Require(level < MaxFormNestingDepth, "objects nested too deeply (limit 32)");
  Require(IsFormIdentifier(obj.Name, false), "invalid object name \"" + obj.Name + "\"");
  Require(IsFormIdentifier(obj.ClassName, false), "invalid class name \"" + obj.ClassName + "\"");
  AppendIndent(out, level);
  out += "object " + obj.Name + ": " + obj.ClassName + "\n";
  for (const TFormProperty& prop : obj.Properties) {
    // A property named like a keyword is refused because the parser would read it as the start or
    // end of an object.
    Require(IsFormIdentifier(prop.Name, true) && !IsFormKeyword(prop.Name),
            "invalid property name \"" + prop.Name + "\"");
    AppendIndent(out, level + 1);
    out += prop.Name + " = ";
    AppendValue(out, prop.Value, level + 1);
    out += '\n';
  }
}

void AppendObject(std::string& out, const TFormObject& obj, int level) {
  AppendObjectHead(out, obj, level);
  // The depth check in AppendObjectHead is what stops this recursion.
  for (const TFormObject& child : obj.Children) AppendObject(out, child, level + 1);
  AppendIndent(out, level);
  out += "end\n";
}

std::string FormatErrorText(const std::string& file, TTextPos pos, const std::string& message) {
  return file + ":" + std::to_string(pos.Line) + ":" + std::to_string(pos.Column) + ": " + message;
}

}  // namespace

// The base is built from file and message before the member initializers move them, because base
// classes are initialized first.
EFormError::EFormError(std::string file, TTextPos pos, std::string message)
    : std::runtime_error(FormatErrorText(file, pos, message)),
      file_(std::move(file)),
      pos_(pos),
      message_(std::move(message)) {}

std::string WriteFormText(const TFormObject& root) {
  std::string out;
  AppendObject(out, root, 0);
  // The total size can only be checked once the whole text is built.
  Require(out.size() <= MaxFormTextBytes, "text too large (limit 64 MiB)");
  return out;
}

std::string WriteFormObjectHead(const TFormObject& object, int level) {
  std::string out;
  AppendObjectHead(out, object, level);
  return out;
}

std::string FormatFormValue(const TFormValue& v) {
  std::string out;
  // Level 0 makes continuation lines one level deeper, indented two spaces.
  AppendValue(out, v, 0);
  return out;
}

}  // namespace kelhead
