/*
 * Reads and writes stored-form text. A lexer turns the bytes into tokens: identifiers, 32-bit
 * integers, strings, binary blocks and punctuation. A recursive-descent parser with one token of
 * lookahead builds a tree of TFormObject, each with a name, a class, properties and children.
 * Every read error goes through the lexer's Fail, which throws EFormError with the file, the line
 * and column, and the message. The writer walks a tree back into indented text and throws
 * std::invalid_argument for names, values or sizes it cannot write. Both sides check the same size
 * and nesting limits.
 */
#include <kelhead/stored/FormText.h>

#include <algorithm>
#include <optional>
#include <utility>

#include <kelhead/core/Utf8.h>

namespace kelhead {

namespace {

// ASCII only: bytes of multi-byte UTF-8 sequences match none of these classes, so names and
// keywords are plain ASCII.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns -1 for anything but 0-9, A-F and a-f; callers test for >= 0.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Folds ASCII letters only, so "END" and "Object" match the keywords.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The writer refuses these as property names, because the parser would read them as an object's
// start or end.
bool IsKeyword(std::string_view s) { return EqualsNoCase(s, "object") || EqualsNoCase(s, "end"); }

// Letters, digits and underscores, not starting with a digit; with allowDots,
// several such segments joined by single dots.
bool IsFormIdentifier(std::string_view s, bool allowDots) {
  // For example, "Font.Style" passes, while "Font.", "a..b", ".a", "2nd" and the empty string
  // fail, because segmentStart is true where a segment is missing.
  bool segmentStart = true;
  for (char c : s) {
    if (c == '.' && allowDots && !segmentStart) {
      segmentStart = true;
    } else if (segmentStart ? IsIdentStart(c) : IsIdentChar(c)) {
      segmentStart = false;
    } else {
      return false;
    }
  }
  return !segmentStart;
}

// Characters a saved form spells as #n codes: the C0 and C1 controls, DEL,
// and the line and paragraph separators, which editors break lines at.
bool IsControlCode(char32_t c) {
  // Covers 0-31, 127-159, U+2028 and U+2029.
  return c < 32 || (c >= 127 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// A character for an error message: quoted when printable, else its code.
std::string DescribeChar(std::string_view text, std::size_t at) {
  char32_t c;
  if (!DecodeUtf8(text, at, c)) return "#" + std::to_string(static_cast<unsigned char>(text[at])) + " (not UTF-8)";
  if (IsControlCode(c)) return "#" + std::to_string(c);
  std::string quoted = "'";
  AppendUtf8(quoted, c);
  return quoted + "'";
}

// ---------------------------------------------------------------------------
// Lexer

enum class TTokenKind { EndOfText, Ident, Integer, String, Binary, Plus, Equals, Colon, Comma, LBracket, RBracket };

// Int is set only for Integer tokens and Bytes only for Binary ones.
struct TToken {
  TTokenKind Kind = TTokenKind::EndOfText;
  TTextPos Pos;
  std::string Text;  // identifier, or decoded string pieces
  std::int32_t Int = 0;
  std::vector<std::uint8_t> Bytes;
};

// at_ is the byte offset; line_ and column_ track the same place for messages. text_ and file_ are
// views and references, so the caller's text and name must outlive the lexer.
class TFormLexer {
 public:
  TFormLexer(std::string_view text, const std::string& file) : text_(text), file_(file) {
    // A byte-order mark some editors put first says nothing for UTF-8 and is not part of the text.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // Skipping leaves the column at 1, so positions match what an editor shows.
    if (text_.substr(0, ByteOrderMark.size()) == ByteOrderMark) at_ = lineStart_ = ByteOrderMark.size();
  }

  [[noreturn]] void Fail(TTextPos pos, std::string message) const { throw EFormError(file_, pos, std::move(message)); }

  // Chooses a reader by the first character. A '-' starts a number only when a digit follows;
  // otherwise it is an unexpected character. At the end, an EndOfText token is returned at the end
  // position.
  TToken Next() {
    SkipWhitespace();
    TToken tok;
    tok.Pos = Here();
    if (AtEnd()) return tok;
    const char c = Peek();
    if (IsIdentStart(c)) {
      ReadIdent(tok);
    } else if (IsDigit(c) || (c == '-' && IsDigit(Peek(1)))) {
      ReadDecimal(tok);
    } else if (c == '$') {
      ReadHex(tok);
    } else if (c == '\'' || c == '#') {
      ReadString(tok);
    } else if (c == '{') {
      ReadBinary(tok);
    } else {
      switch (c) {
        case '+': tok.Kind = TTokenKind::Plus; break;
        case '=': tok.Kind = TTokenKind::Equals; break;
        case ':': tok.Kind = TTokenKind::Colon; break;
        case ',': tok.Kind = TTokenKind::Comma; break;
        case '[': tok.Kind = TTokenKind::LBracket; break;
        case ']': tok.Kind = TTokenKind::RBracket; break;
        // Fail throws, so the Step below runs only for the six punctuation marks.
        default: Fail(tok.Pos, "unexpected character " + DescribeChar(text_, at_));
      }
      Step();
    }
    return tok;
  }

  // Position of the first non-blank character from here on, if any. Looks at
  // raw characters so trailing junk is reported as such, not as a token error.
  std::optional<TTextPos> NextNonBlank() {
    SkipWhitespace();
    if (AtEnd()) return std::nullopt;
    return Here();
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  // Columns count characters, as editors do: continuation bytes add nothing.
  TTextPos Here() const { return {line_, column_}; }

  // Each newline starts a new line at column 1, and continuation bytes add nothing. For example,
  // "é" (two bytes) advances the column by one, and the '\r' of "\r\n" counts as a column before
  // the '\n' resets it.
  void Step() {
    if (text_[at_] == '\n') {
      ++line_;
      lineStart_ = at_ + 1;
      column_ = 1;
    } else if (!IsUtf8Continuation(static_cast<unsigned char>(text_[at_]))) {
      ++column_;
    }
    ++at_;
  }

  void SkipWhitespace() {
    while (!AtEnd() && IsSpace(Peek())) Step();
  }

  // A number glued to letters or '$', such as "12ab" or "$1Fg", is one error rather than two
  // tokens.
  void RejectGlued(TTextPos start) {
    if (!AtEnd() && (IsIdentChar(Peek()) || Peek() == '$')) Fail(start, "invalid number");
  }

  // Dotted names (Font.Style) are read as one identifier.
  void ReadIdent(TToken& tok) {
    const std::size_t start = at_;
    for (;;) {
      while (!AtEnd() && IsIdentChar(Peek())) Step();
      if (Peek() != '.' || !IsIdentStart(Peek(1))) break;
      Step();
    }
    tok.Kind = TTokenKind::Ident;
    tok.Text = std::string(text_.substr(start, at_ - start));
  }

  void ReadDecimal(TToken& tok) {
    const bool negative = Peek() == '-';
    if (negative) Step();
    // Accepting up to |INT32_MIN| lets "-2147483648" through; the check below then refuses an
    // unsigned "2147483648".
    constexpr std::uint64_t kLimit = 2147483648ull;  // |INT32_MIN|
    std::uint64_t value = 0;
    bool overflow = false;
    while (!AtEnd() && IsDigit(Peek())) {
      // Once past the limit the value stops growing, so a twenty-digit run cannot wrap the 64-bit
      // accumulator.
      if (!overflow) {
        value = value * 10 + std::uint64_t(Peek() - '0');
        overflow = value > kLimit;
      }
      Step();
    }
    RejectGlued(tok.Pos);
    if (overflow || (!negative && value == kLimit)) Fail(tok.Pos, "integer out of range");
    tok.Kind = TTokenKind::Integer;
    tok.Int = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
  }

  // $hex: up to 8 digits read as a 32-bit pattern, so $80000008 is negative.
  void ReadHex(TToken& tok) {
    Step();  // '$'
    std::uint32_t value = 0;
    int digits = 0;
    while (!AtEnd() && HexValue(Peek()) >= 0) {
      // Digits past the eighth are counted but not shifted in, and the count check below refuses
      // them. "$FFFFFFFF" gives -1, and a bare "$" fails.
      if (++digits <= 8) value = value << 4 | std::uint32_t(HexValue(Peek()));
      Step();
    }
    if (digits == 0) Fail(tok.Pos, "expected hex digits after \"$\"");
    RejectGlued(tok.Pos);
    if (digits > 8) Fail(tok.Pos, "integer out of range");
    tok.Kind = TTokenKind::Integer;
    tok.Int = static_cast<std::int32_t>(value);
  }

  void AppendStringBytes(TToken& tok, TTextPos start, std::string_view bytes) {
    // Checked before appending, against the whole token so far, so adjacent pieces together stay
    // under the limit.
    if (tok.Text.size() + bytes.size() > MaxFormStringBytes) Fail(start, "string too long (limit 1 MiB)");
    tok.Text += bytes;
  }

  // Quoted literals and #n codes written back to back form one string token.
  // A literal holds UTF-8 as it stands; #n (or #$hex) is a code point.
  void ReadString(TToken& tok) {
    tok.Kind = TTokenKind::String;
    while (!AtEnd()) {
      const TTextPos start = Here();
      if (Peek() == '\'') {
        Step();
        ReadQuoted(tok, start);
      } else if (Peek() == '#') {
        Step();
        std::string encoded;
        AppendUtf8(encoded, ReadCharacterCode(start));
        AppendStringBytes(tok, start, encoded);
      } else {
        break;
      }
    }
  }

  // A literal may not cross a line end. The error points at the opening quote, not at where the
  // text ran out.
  void ReadQuoted(TToken& tok, TTextPos start) {
    for (;;) {
      if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail(start, "unterminated string");
      if (Peek() == '\'') {
        Step();
        if (Peek() != '\'') return;  // closing quote; '' is a quote inside
        Step();
        AppendStringBytes(tok, start, "'");
        continue;
      }
      // Copy a run of ordinary characters at once, checking each sequence.
      const std::size_t runStart = at_;
      // ASCII is stepped directly. A multi-byte sequence is validated, then stepped byte by byte
      // so the line and column stay right; a bad sequence is reported at its own position.
      while (!AtEnd() && Peek() != '\'' && Peek() != '\n' && Peek() != '\r') {
        if (static_cast<unsigned char>(Peek()) < 0x80) {
          Step();
          continue;
        }
        std::size_t next = at_;
        char32_t c;
        if (!DecodeUtf8(text_, next, c)) Fail(Here(), "invalid UTF-8 in string");
        while (at_ < next) Step();
      }
      AppendStringBytes(tok, start, text_.substr(runStart, at_ - runStart));
    }
  }

  // The digits after "#": decimal, or hexadecimal after "$".
  char32_t ReadCharacterCode(TTextPos start) {
    // The code stops growing once past MaxCodePoint, so long digit runs cannot wrap. The message
    // shows at most 12 digits. "#65" and "#$41" both give 'A'.
    const bool hex = Peek() == '$';
    if (hex) Step();
    const std::size_t digitsStart = at_;
    std::uint32_t code = 0;
    while (!AtEnd() && (hex ? HexValue(Peek()) >= 0 : IsDigit(Peek()))) {
      if (code <= MaxCodePoint) code = code * (hex ? 16 : 10) + std::uint32_t(hex ? HexValue(Peek()) : Peek() - '0');
      Step();
    }
    if (at_ == digitsStart) Fail(start, "expected a character code after \"#\"");
    const std::string shown =
        "#" + std::string(hex ? "$" : "") + std::string(text_.substr(digitsStart, std::min<std::size_t>(at_ - digitsStart, 12)));
    if (code > MaxCodePoint) Fail(start, "invalid character code " + shown + " (beyond U+10FFFF)");
    // Surrogates have no UTF-8 encoding, so they are refused rather than written as invalid bytes.
    if (IsSurrogate(code)) Fail(start, "invalid character code " + shown + " (a surrogate)");
    return code;
  }

  // { hex digits, whitespace allowed anywhere between them }
  void ReadBinary(TToken& tok) {
    // Bytes are formed high nibble first, and blanks may even split a byte: "{A B}" gives 0xAB.
    // The size limit is checked before each push.
    tok.Kind = TTokenKind::Binary;
    Step();  // '{'
    int pendingNibble = -1;
    for (;;) {
      if (AtEnd()) Fail(tok.Pos, "unterminated binary data");
      const char c = Peek();
      if (c == '}') break;
      if (!IsSpace(c)) {
        const int nibble = HexValue(c);
        if (nibble < 0) Fail(Here(), "invalid character " + DescribeChar(text_, at_) + " in binary data");
        if (pendingNibble < 0) {
          pendingNibble = nibble;
        } else {
          if (tok.Bytes.size() >= MaxFormBinaryBytes) Fail(tok.Pos, "binary data too large (limit 16 MiB)");
          tok.Bytes.push_back(static_cast<std::uint8_t>(pendingNibble << 4 | nibble));
          pendingNibble = -1;
        }
      }
      Step();
    }
    if (pendingNibble >= 0) Fail(tok.Pos, "odd number of hex digits in binary data");
    Step();  // '}'
  }

  std::string_view text_;
  const std::string& file_;
  std::size_t at_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// ---------------------------------------------------------------------------
// Parser: recursive descent with one token of lookahead, depth-limited.

class TFormParser {
 public:
  TFormParser(std::string_view text, const std::string& file) : lexer_(text, file) {}

  // Expects exactly one object. NextNonBlank looks at raw characters after the final "end" instead
  // of reading a token, so stray text is reported as trailing text rather than as a token error.
  TFormObject ParseRoot() {
    Advance();
    if (!AtKeyword("object")) lexer_.Fail(cur_.Pos, "expected \"object\"");
    TFormObject root = ParseObject(1);
    // The root's "end" is the current token; nothing but blanks may follow.
    if (auto pos = lexer_.NextNonBlank()) lexer_.Fail(*pos, "unexpected text after the final \"end\"");
    return root;
  }

  // One or more objects one after another, as a selection is copied.
  std::vector<TFormObject> ParseObjects() {
    std::vector<TFormObject> objects;
    Advance();
    do {
      if (!AtKeyword("object")) lexer_.Fail(cur_.Pos, "expected \"object\"");
      objects.push_back(ParseObject(1));
      Advance();  // past its "end"
    } while (cur_.Kind != TTokenKind::EndOfText);
    return objects;
  }

 private:
  void Advance() { cur_ = lexer_.Next(); }
  bool AtKeyword(std::string_view word) const {
    return cur_.Kind == TTokenKind::Ident && EqualsNoCase(cur_.Text, word);
  }

  // Object and class names may not be dotted. The text is moved out of cur_ before Advance
  // overwrites it.
  std::string TakePlainIdent(const char* message) {
    if (cur_.Kind != TTokenKind::Ident || cur_.Text.find('.') != std::string::npos) lexer_.Fail(cur_.Pos, message);
    std::string text = std::move(cur_.Text);
    Advance();
    return text;
  }

  // Called with "object" as the current token; returns with its "end" current.
  TFormObject ParseObject(int depth) {
    if (depth > MaxFormNestingDepth) lexer_.Fail(cur_.Pos, "objects nested too deeply (limit 32)");
    TFormObject obj;
    obj.Pos = cur_.Pos;
    Advance();
    obj.Name = TakePlainIdent("expected object name after \"object\"");
    if (cur_.Kind != TTokenKind::Colon) lexer_.Fail(cur_.Pos, "expected \":\" after object name");
    Advance();
    obj.ClassName = TakePlainIdent("expected class name after \":\"");
    for (;;) {
      if (cur_.Kind == TTokenKind::EndOfText) lexer_.Fail(cur_.Pos, "missing \"end\" for object " + obj.Name);
      // Keywords match in any case, so a property named "End" would end the object.
      if (cur_.Kind != TTokenKind::Ident) lexer_.Fail(cur_.Pos, "expected property name, \"object\" or \"end\"");
      if (AtKeyword("end")) return obj;
      if (AtKeyword("object")) {
        obj.Children.push_back(ParseObject(depth + 1));
        Advance();  // past the child's "end"
      } else {
        // Properties and children may interleave in the text but are kept in separate lists, so
        // writing puts all properties first.
        obj.Properties.push_back(ParseProperty());
      }
    }
  }

  TFormProperty ParseProperty() {
    TFormProperty prop;
    prop.Pos = cur_.Pos;
    // The name may be dotted, such as Font.Style, because the lexer reads it as one identifier.
    prop.Name = std::move(cur_.Text);
    Advance();
    if (cur_.Kind != TTokenKind::Equals) lexer_.Fail(cur_.Pos, "expected \"=\" after property name");
    Advance();
    prop.Value = ParseValue();
    return prop;
  }

  // Each case leaves the token after the value current. The string and set helpers consume more
  // than one token.
  TFormValue ParseValue() {
    TFormValue v;
    v.Pos = cur_.Pos;
    switch (cur_.Kind) {
      case TTokenKind::Integer:
        v.kind = TFormValue::Kind::Integer;
        v.Int = cur_.Int;
        Advance();
        break;
      case TTokenKind::Ident:
        v.kind = TFormValue::Kind::Ident;
        v.Text = std::move(cur_.Text);
        Advance();
        break;
      case TTokenKind::Binary:
        v.kind = TFormValue::Kind::Binary;
        v.Bytes = std::move(cur_.Bytes);
        Advance();
        break;
      case TTokenKind::String:
        v.kind = TFormValue::Kind::String;
        ParseStringParts(v);
        break;
      case TTokenKind::LBracket:
        v.kind = TFormValue::Kind::Set;
        ParseSetMembers(v);
        break;
      default:
        lexer_.Fail(cur_.Pos, "expected a property value");
    }
    return v;
  }

  // 'piece' + 'piece' ...; the parts may sit on separate lines.
  void ParseStringParts(TFormValue& v) {
    v.Text = std::move(cur_.Text);
    Advance();
    while (cur_.Kind == TTokenKind::Plus) {
      Advance();
      if (cur_.Kind != TTokenKind::String) lexer_.Fail(cur_.Pos, "expected a string after \"+\"");
      // The joined string is held to the same limit as one token, and the error is reported at the
      // value's start.
      if (v.Text.size() + cur_.Text.size() > MaxFormStringBytes) lexer_.Fail(v.Pos, "string too long (limit 1 MiB)");
      v.Text += cur_.Text;
      Advance();
    }
  }

  // "[]" is the empty set. "[a,]" fails with "expected a set member". MemberPos stays parallel to
  // Members.
  void ParseSetMembers(TFormValue& v) {
    Advance();  // '['
    if (cur_.Kind == TTokenKind::RBracket) {
      Advance();
      return;
    }
    for (;;) {
      if (cur_.Kind != TTokenKind::Ident) lexer_.Fail(cur_.Pos, "expected a set member");
      v.MemberPos.push_back(cur_.Pos);
      v.Members.push_back(std::move(cur_.Text));
      Advance();
      if (cur_.Kind == TTokenKind::RBracket) break;
      if (cur_.Kind != TTokenKind::Comma) lexer_.Fail(cur_.Pos, "expected \",\" or \"]\" in set");
      Advance();
    }
    Advance();  // ']'
  }

  TFormLexer lexer_;
  TToken cur_;
};

// ---------------------------------------------------------------------------
// Writer

constexpr std::size_t kStringPieceBytes = 64;
constexpr std::size_t kBinaryLineBytes = 32;  // 64 hex digits

void AppendIndent(std::string& out, int level) { out.append(std::size_t(level) * 2, ' '); }

// Writer errors carry no text position, so they are std::invalid_argument rather than EFormError.
void Require(bool ok, const std::string& message) {
  if (!ok) throw std::invalid_argument(message);
}

// Printable characters inside quotes as UTF-8 (a quote doubled), control
// characters as #n codes, so a saved form reads well in any editor.
void AppendStringLiteral(std::string& out, std::string_view s) {
  // Each switch between printable and control characters opens or closes a quote. For example,
  // "a\r\nb" is written 'a'#13#10'b' and "#1" is written '#1'. A bad byte is reported by its
  // offset within s.
  if (s.empty()) {
    out += "''";
    return;
  }
  bool quoted = false;
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t start = at;
    char32_t c;
    Require(DecodeUtf8(s, at, c), "string value is not valid UTF-8 (byte " + std::to_string(start) + ")");
    const bool printable = !IsControlCode(c);
    if (printable != quoted) {
      out += '\'';
      quoted = printable;
    }
    if (!printable) {
      out += '#';
      out += std::to_string(c);
    } else if (c == '\'') {
      out += "''";
    } else {
      out += s.substr(start, at - start);
    }
  }
  // Closes the quote if the text ended on a printable character.
  if (quoted) out += '\'';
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
      Require(v.Text.size() <= MaxFormStringBytes, "string too long (limit 1 MiB)");
      const std::string_view text = v.Text;
      // Pieces end on character boundaries, so each one is valid UTF-8 by itself.
      std::size_t at = 0;
      // The do-while writes '' for an empty string. For example, 150 ASCII bytes become pieces of
      // 64, 64 and 22 bytes on three lines joined by " +".
      do {
        std::size_t end = Utf8Floor(text, std::min(text.size(), at + kStringPieceBytes));
        // Forces a piece of up to 64 bytes when no boundary lies ahead, so at always moves forward
        // and the loop ends.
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
      // Starts a new, deeper-indented line every 32 bytes, and the closing brace follows the last
      // digit. No bytes give "{}".
      for (std::size_t i = 0; i < v.Bytes.size(); ++i) {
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

// Indents two spaces per level, so the root has none, and writes properties before children.
void AppendObject(std::string& out, const TFormObject& obj, int level) {
  Require(level < MaxFormNestingDepth, "objects nested too deeply (limit 32)");
  Require(IsFormIdentifier(obj.Name, false), "invalid object name \"" + obj.Name + "\"");
  Require(IsFormIdentifier(obj.ClassName, false), "invalid class name \"" + obj.ClassName + "\"");
  AppendIndent(out, level);
  out += "object " + obj.Name + ": " + obj.ClassName + "\n";
  for (const TFormProperty& prop : obj.Properties) {
    // Dotted names are allowed here, but not "object" or "end" in any case.
    Require(IsFormIdentifier(prop.Name, true) && !IsKeyword(prop.Name), "invalid property name \"" + prop.Name + "\"");
    AppendIndent(out, level + 1);
    out += prop.Name + " = ";
    AppendValue(out, prop.Value, level + 1);
    out += '\n';
  }
  for (const TFormObject& child : obj.Children) AppendObject(out, child, level + 1);
  AppendIndent(out, level);
  out += "end\n";
}

// For example, "form.txt:3:7: expected \"=\" after property name".
std::string FormatErrorText(const std::string& file, TTextPos pos, const std::string& message) {
  return file + ":" + std::to_string(pos.Line) + ":" + std::to_string(pos.Column) + ": " + message;
}

}  // namespace

// what() holds the formatted text, while the file, position and bare message are kept apart for
// callers.
EFormError::EFormError(std::string file, TTextPos pos, std::string message)
    : std::runtime_error(FormatErrorText(file, pos, message)),
      file_(std::move(file)),
      pos_(pos),
      message_(std::move(message)) {}

TFormObject ParseFormText(std::string_view text, const std::string& fileName) {
  // Checked before lexing, so oversized text is refused at position 1:1 without being scanned.
  if (text.size() > MaxFormTextBytes) throw EFormError(fileName, {1, 1}, "text too large (limit 64 MiB)");
  return TFormParser(text, fileName).ParseRoot();
}

std::vector<TFormObject> ParseFormObjects(std::string_view text, const std::string& fileName) {
  if (text.size() > MaxFormTextBytes) throw EFormError(fileName, {1, 1}, "text too large (limit 64 MiB)");
  return TFormParser(text, fileName).ParseObjects();
}

// The size is checked on the finished text, the same limit the readers apply to their input.
std::string WriteFormText(const TFormObject& root) {
  std::string out;
  AppendObject(out, root, 0);
  Require(out.size() <= MaxFormTextBytes, "text too large (limit 64 MiB)");
  return out;
}

// Level 0 makes the continuation lines of long strings and binary data indent by two spaces.
std::string FormatFormValue(const TFormValue& v) {
  std::string out;
  AppendValue(out, v, 0);
  return out;
}

}  // namespace kelhead
