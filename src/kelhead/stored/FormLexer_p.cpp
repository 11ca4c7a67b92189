/*
 * Turns stored-form text into tokens one at a time, on demand. Next skips blanks, then the first
 * character chooses a reader: identifier, decimal, $hex, a string of quoted pieces and #codes,
 * {binary}, or one punctuation mark. Each reader moves forward only through Step, which keeps the
 * line and column that positions report. Every error goes through Fail, which throws EFormError
 * with the file and position, so no half-built token is ever returned. The string and binary size
 * limits are checked before each append, so a token never grows past them.
 */
#include <kelhead/stored/FormLexer_p.h>

#include <kelhead/core/SameText.h>
#include <kelhead/core/Utf8.h>

#include <utility>

namespace kelhead {

namespace {

// Identifiers are ASCII only, so a byte of 0x80 or above starts no token and ends as an unexpected
// character.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns -1 for a non-hex character, so one call both tests for a digit and reads its value.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A character for an error message: quoted when printable, else its code.
std::string DescribeChar(std::string_view text, std::size_t at) {
  char32_t c;
  // A byte that does not start valid UTF-8 is shown by its value: 0xFF becomes "#255 (not UTF-8)".
  if (!DecodeUtf8(text, at, c)) return "#" + std::to_string(static_cast<unsigned char>(text[at])) + " (not UTF-8)";
  // Control characters are shown by code, so a tab reads "#9" and raw controls never reach the
  // message.
  if (IsControlCode(c)) return "#" + std::to_string(c);
  std::string quoted = "'";
  AppendUtf8(quoted, c);
  return quoted + "'";
}

}  // namespace

// segmentStart is true at the start and after each dot, so "", "a." and "a..b" fail, while "a.b1"
// passes with allowDots.
bool IsFormIdentifier(std::string_view s, bool allowDots) {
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

bool IsFormKeyword(std::string_view s) { return SameText(s, "object") || SameText(s, "end"); }

bool IsControlCode(char32_t c) { return c < 32 || (c >= 127 && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

TFormLexer::TFormLexer(std::string_view text, const std::string& file) : text_(text), file_(file) {
  // A byte-order mark some editors put first says nothing for UTF-8 and is not part of the text.
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (text_.substr(0, ByteOrderMark.size()) == ByteOrderMark) at_ = lineStart_ = ByteOrderMark.size();
}

TToken TFormLexer::Next() {
  SkipWhitespace();
  TToken tok;
  tok.Pos = Here();
  // At the end the token keeps its default kind, EndOfText, at the end's position.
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
      case '+':
        tok.Kind = TTokenKind::Plus;
        break;
      case '=':
        tok.Kind = TTokenKind::Equals;
        break;
      case ':':
        tok.Kind = TTokenKind::Colon;
        break;
      case ',':
        tok.Kind = TTokenKind::Comma;
        break;
      case '[':
        tok.Kind = TTokenKind::LBracket;
        break;
      case ']':
        tok.Kind = TTokenKind::RBracket;
        break;
      default:
        // Fail throws, so the Step below runs only for the punctuation marks listed.
        Fail(tok.Pos, "unexpected character " + DescribeChar(text_, at_));
    }
    Step();
  }
  return tok;
}

std::optional<TTextPos> TFormLexer::NextNonBlank() {
  SkipWhitespace();
  if (AtEnd()) return std::nullopt;
  return Here();
}

// Only '\n' starts a new line, so in "\r\n" the '\r' counts one column first. Continuation bytes
// add no column, so a two-byte character counts as one.
void TFormLexer::Step() {
  if (text_[at_] == '\n') {
    ++line_;
    lineStart_ = at_ + 1;
    column_ = 1;
  } else if (!IsUtf8Continuation(static_cast<unsigned char>(text_[at_]))) {
    ++column_;
  }
  ++at_;
}

void TFormLexer::SkipWhitespace() {
  while (!AtEnd() && IsSpace(Peek())) Step();
}

void TFormLexer::RejectGlued(TTextPos start) {
  // "12ab" or "$FF$1" fails as one invalid number at its start, instead of splitting into two
  // tokens.
  if (!AtEnd() && (IsIdentChar(Peek()) || Peek() == '$')) Fail(start, "invalid number");
}

void TFormLexer::ReadIdent(TToken& tok) {
  const std::size_t start = at_;
  for (;;) {
    while (!AtEnd() && IsIdentChar(Peek())) Step();
    // Peek returns '\0' past the end, so the test fails there. "Font.Style" is one token; after
    // "Font." the dot is left for Next, which rejects it.
    if (Peek() != '.' || !IsIdentStart(Peek(1))) break;
    Step();
  }
  tok.Kind = TTokenKind::Ident;
  tok.Text = std::string(text_.substr(start, at_ - start));
}

void TFormLexer::ReadDecimal(TToken& tok) {
  const bool negative = Peek() == '-';
  if (negative) Step();
  // Only a negative number may reach 2^31: "-2147483648" is read, "2147483648" is out of range.
  // Once over the limit the value stops growing, but its digits are still consumed.
  constexpr std::uint64_t kLimit = 2147483648ull;  // |INT32_MIN|
  std::uint64_t value = 0;
  bool overflow = false;
  while (!AtEnd() && IsDigit(Peek())) {
    if (!overflow) {
      value = value * 10 + std::uint64_t(Peek() - '0');
      overflow = value > kLimit;
    }
    Step();
  }
  RejectGlued(tok.Pos);
  if (overflow || (!negative && value == kLimit)) Fail(tok.Pos, "integer out of range");
  tok.Kind = TTokenKind::Integer;
  // The negation is done in 64 bits, so -2147483648 converts exactly.
  tok.Int = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
}

void TFormLexer::ReadHex(TToken& tok) {
  Step();  // '$'
  std::uint32_t value = 0;
  int digits = 0;
  while (!AtEnd() && HexValue(Peek()) >= 0) {
    // Only the first 8 digits are shifted in; later ones are counted so the number can be reported
    // as out of range. $FFFFFFFF gives -1.
    if (++digits <= 8) value = value << 4 | std::uint32_t(HexValue(Peek()));
    Step();
  }
  // This check comes before RejectGlued, so "$x" reports missing hex digits rather than an invalid
  // number.
  if (digits == 0) Fail(tok.Pos, "expected hex digits after \"$\"");
  RejectGlued(tok.Pos);
  if (digits > 8) Fail(tok.Pos, "integer out of range");
  tok.Kind = TTokenKind::Integer;
  tok.Int = static_cast<std::int32_t>(value);
}

void TFormLexer::AppendStringBytes(TToken& tok, TTextPos start, std::string_view bytes) {
  // Checked before appending, so tok.Text never exceeds MaxFormStringBytes.
  if (tok.Text.size() + bytes.size() > MaxFormStringBytes) Fail(start, "string too long (limit 1 MiB)");
  tok.Text += bytes;
}

void TFormLexer::ReadString(TToken& tok) {
  tok.Kind = TTokenKind::String;
  // Pieces join only when they touch: 'a'#13#10'b' is one token, while a blank between pieces ends
  // it.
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

void TFormLexer::ReadQuoted(TToken& tok, TTextPos start) {
  for (;;) {
    // A literal cannot span lines; the error points at its opening quote.
    if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail(start, "unterminated string");
    if (Peek() == '\'') {
      Step();
      // 'it''s' gives it's: a quote followed by another is a quote in the text.
      if (Peek() != '\'') return;  // closing quote; '' is a quote inside
      Step();
      AppendStringBytes(tok, start, "'");
      continue;
    }
    // Copy a run of ordinary characters at once, checking each sequence.
    const std::size_t runStart = at_;
    while (!AtEnd() && Peek() != '\'' && Peek() != '\n' && Peek() != '\r') {
      // ASCII bytes step singly. DecodeUtf8 moves `next` past a multi-byte sequence, and Step then
      // walks there, so the column grows once.
      if (static_cast<unsigned char>(Peek()) < 0x80) {
        Step();
        continue;
      }
      std::size_t next = at_;
      char32_t c;
      // A bad sequence is reported where it stands, not at the string's start.
      if (!DecodeUtf8(text_, next, c)) Fail(Here(), "invalid UTF-8 in string");
      while (at_ < next) Step();
    }
    AppendStringBytes(tok, start, text_.substr(runStart, at_ - runStart));
  }
}

char32_t TFormLexer::ReadCharacterCode(TTextPos start) {
  const bool hex = Peek() == '$';
  if (hex) Step();
  const std::size_t digitsStart = at_;
  std::uint32_t code = 0;
  while (!AtEnd() && (hex ? HexValue(Peek()) >= 0 : IsDigit(Peek()))) {
    // Once code passes MaxCodePoint it stops growing, but the digits are still consumed, so any
    // longer run is reported as beyond range.
    if (code <= MaxCodePoint) code = code * (hex ? 16 : 10) + std::uint32_t(hex ? HexValue(Peek()) : Peek() - '0');
    Step();
  }
  if (at_ == digitsStart) Fail(start, "expected a character code after \"#\"");
  // The message shows at most 12 digits, so a huge run does not flood it.
  const std::string shown = "#" + std::string(hex ? "$" : "") +
                            std::string(text_.substr(digitsStart, std::min<std::size_t>(at_ - digitsStart, 12)));
  if (code > MaxCodePoint) Fail(start, "invalid character code " + shown + " (beyond U+10FFFF)");
  if (IsSurrogate(code)) Fail(start, "invalid character code " + shown + " (a surrogate)");
  return code;
}

void TFormLexer::ReadBinary(TToken& tok) {
  tok.Kind = TTokenKind::Binary;
  Step();  // '{'
  // -1 means no half byte is waiting. Two digits make a byte, high digit first, with blanks
  // allowed between them: "{4 1}" gives 0x41.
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
        // The limit is checked before the push, so Bytes stays at or below MaxFormBinaryBytes.
        if (tok.Bytes.size() >= MaxFormBinaryBytes) Fail(tok.Pos, "binary data too large (limit 16 MiB)");
        tok.Bytes.push_back(static_cast<std::uint8_t>(pendingNibble << 4 | nibble));
        pendingNibble = -1;
      }
    }
    Step();
  }
  // "{ABC}" fails here: its last digit has no partner.
  if (pendingNibble >= 0) Fail(tok.Pos, "odd number of hex digits in binary data");
  Step();  // '}'
}

}  // namespace kelhead
