#pragma once
// The stored-form text as tokens (identifiers, numbers, strings, binary data,
// punctuation), each with the place it stands, and the words of the format
// that the parser and the writer share. Internal: not installed.

#include <kelhead/stored/FormText.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

// Letters, digits and underscores, not starting with a digit; with allowDots,
// several such segments joined by single dots.
bool IsFormIdentifier(std::string_view s, bool allowDots);

// "object" and "end", in any case: the words that open and close an object.
bool IsFormKeyword(std::string_view s);

// Characters a saved form spells as #n codes: the C0 and C1 controls, DEL,
// and the line and paragraph separators, which editors break lines at.
bool IsControlCode(char32_t c);

enum class TTokenKind { EndOfText, Ident, Integer, String, Binary, Plus, Equals, Colon, Comma, LBracket, RBracket };

struct TToken {
  TTokenKind Kind = TTokenKind::EndOfText;
  TTextPos Pos;
  std::string Text;  // identifier, or decoded string pieces
  std::int32_t Int = 0;
  std::vector<std::uint8_t> Bytes;
};

class TFormLexer {
 public:
  TFormLexer(std::string_view text, const std::string& file);
  [[noreturn]] void Fail(TTextPos pos, std::string message) const { throw EFormError(file_, pos, std::move(message)); }

  TToken Next();

  // Position of the first non-blank character from here on, if any. Looks at
  // raw characters so trailing junk is reported as such, not as a token error.
  std::optional<TTextPos> NextNonBlank();

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  // Columns count characters, as editors do: continuation bytes add nothing.
  TTextPos Here() const { return {line_, column_}; }

  void Step();
  void SkipWhitespace();
  void RejectGlued(TTextPos start);

  // Dotted names (Font.Style) are read as one identifier.
  void ReadIdent(TToken& tok);
  void ReadDecimal(TToken& tok);

  // $hex: up to 8 digits read as a 32-bit pattern, so $80000008 is negative.
  void ReadHex(TToken& tok);
  void AppendStringBytes(TToken& tok, TTextPos start, std::string_view bytes);

  // Quoted literals and #n codes written back to back form one string token.
  // A literal holds UTF-8 as it stands; #n (or #$hex) is a code point.
  void ReadString(TToken& tok);
  void ReadQuoted(TToken& tok, TTextPos start);

  // The digits after "#": decimal, or hexadecimal after "$".
  char32_t ReadCharacterCode(TTextPos start);

  // { hex digits, whitespace allowed anywhere between them }
  void ReadBinary(TToken& tok);
  std::string_view text_;
  const std::string& file_;
  std::size_t at_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace kelhead
