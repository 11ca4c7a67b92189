#pragma once
// Reading the stored-form text into its syntax tree: recursive descent with
// one token of lookahead, depth-limited. Internal: ParseFormText and
// ParseFormObjects (FormText.h) are its public face.

#include <kelhead/stored/FormLexer_p.h>
#include <kelhead/stored/FormText.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

class TFormParser {
 public:
  TFormParser(std::string_view text, const std::string& file) : lexer_(text, file) {}

  TFormObject ParseRoot();

  // One or more objects one after another, as a selection is copied.
  std::vector<TFormObject> ParseObjects();

 private:
  void Advance() { cur_ = lexer_.Next(); }
  bool AtKeyword(std::string_view word) const;
  std::string TakePlainIdent(const char* message);

  // Called with "object" as the current token; returns with its "end" current.
  TFormObject ParseObject(int depth);
  TFormProperty ParseProperty();
  TFormValue ParseValue();

  // 'piece' + 'piece' ...; the parts may sit on separate lines.
  void ParseStringParts(TFormValue& v);
  void ParseSetMembers(TFormValue& v);

  TFormLexer lexer_;
  TToken cur_;
};

}  // namespace kelhead
