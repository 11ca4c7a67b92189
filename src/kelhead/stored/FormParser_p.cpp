/*
 * Parses stored-form text by recursive descent over TFormLexer, looking one token ahead through
 * cur_, which Advance replaces with the next token. Each Parse method begins with cur_ on its
 * first token and leaves it on the token after its construct. ParseObject is the exception: it
 * returns with cur_ on its own "end", so each caller advances past it. Errors throw through
 * lexer_.Fail, so the parser never yields a partly built tree.
 */
#include <kelhead/stored/FormParser_p.h>

#include <kelhead/core/SameText.h>

#include <utility>

namespace kelhead {

TFormObject TFormParser::ParseRoot() {
  // Loads the first token into cur_.
  Advance();
  if (!AtKeyword("object")) lexer_.Fail(cur_.Pos, "expected \"object\"");
  TFormObject root = ParseObject(1);
  // The root's "end" is the current token; nothing but blanks may follow.
  if (auto pos = lexer_.NextNonBlank()) lexer_.Fail(*pos, "unexpected text after the final \"end\"");
  return root;
}

// Empty text fails at once, because the first token is EndOfText rather than "object".
std::vector<TFormObject> TFormParser::ParseObjects() {
  std::vector<TFormObject> objects;
  Advance();
  do {
    if (!AtKeyword("object")) lexer_.Fail(cur_.Pos, "expected \"object\"");
    objects.push_back(ParseObject(1));
    // After this Advance, only EndOfText or another "object" may follow.
    Advance();  // past its "end"
  } while (cur_.Kind != TTokenKind::EndOfText);
  return objects;
}

bool TFormParser::AtKeyword(std::string_view word) const {
  // The match ignores case, so "END" and "Object" are keywords too.
  return cur_.Kind == TTokenKind::Ident && SameText(cur_.Text, word);
}

std::string TFormParser::TakePlainIdent(const char* message) {
  // Object and class names may not be dotted: "Font.Style" is rejected here.
  if (cur_.Kind != TTokenKind::Ident || cur_.Text.find('.') != std::string::npos) lexer_.Fail(cur_.Pos, message);
  std::string text = std::move(cur_.Text);
  Advance();
  return text;
}

TFormObject TFormParser::ParseObject(int depth) {
  // The root is depth 1 and each child one deeper. The check runs before anything is read, so the
  // error points at the child's "object".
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
    if (cur_.Kind != TTokenKind::Ident) lexer_.Fail(cur_.Pos, "expected property name, \"object\" or \"end\"");
    // Returns with cur_ still on "end"; the caller moves past it.
    if (AtKeyword("end")) return obj;
    if (AtKeyword("object")) {
      obj.Children.push_back(ParseObject(depth + 1));
      Advance();  // past the child's "end"
    } else {
      obj.Properties.push_back(ParseProperty());
    }
  }
}

TFormProperty TFormParser::ParseProperty() {
  TFormProperty prop;
  prop.Pos = cur_.Pos;
  // Property names keep their dots, so "Font.Style = ..." is one property.
  prop.Name = std::move(cur_.Text);
  Advance();
  if (cur_.Kind != TTokenKind::Equals) lexer_.Fail(cur_.Pos, "expected \"=\" after property name");
  Advance();
  prop.Value = ParseValue();
  return prop;
}

TFormValue TFormParser::ParseValue() {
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
      // ParseStringParts advances itself, because it also takes strings joined by "+".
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

void TFormParser::ParseStringParts(TFormValue& v) {
  v.Text = std::move(cur_.Text);
  Advance();
  while (cur_.Kind == TTokenKind::Plus) {
    Advance();
    if (cur_.Kind != TTokenKind::String) lexer_.Fail(cur_.Pos, "expected a string after \"+\"");
    // The limit covers the joined total, reported at the value's start. Two strings each under the
    // lexer's limit can still fail here.
    if (v.Text.size() + cur_.Text.size() > MaxFormStringBytes) lexer_.Fail(v.Pos, "string too long (limit 1 MiB)");
    v.Text += cur_.Text;
    Advance();
  }
}

void TFormParser::ParseSetMembers(TFormValue& v) {
  Advance();  // '['
  // "[]" gives a set with no members.
  if (cur_.Kind == TTokenKind::RBracket) {
    Advance();
    return;
  }
  for (;;) {
    if (cur_.Kind != TTokenKind::Ident) lexer_.Fail(cur_.Pos, "expected a set member");
    // MemberPos runs parallel to Members: the same index refers to the same member.
    v.MemberPos.push_back(cur_.Pos);
    v.Members.push_back(std::move(cur_.Text));
    Advance();
    if (cur_.Kind == TTokenKind::RBracket) break;
    // "[a,]" fails on the next turn with "expected a set member".
    if (cur_.Kind != TTokenKind::Comma) lexer_.Fail(cur_.Pos, "expected \",\" or \"]\" in set");
    Advance();
  }
  Advance();  // ']'
}

TFormObject ParseFormText(std::string_view text, const std::string& fileName) {
  // The size is checked before any lexing, and the error points at 1:1.
  if (text.size() > MaxFormTextBytes) throw EFormError(fileName, {1, 1}, "text too large (limit 64 MiB)");
  return TFormParser(text, fileName).ParseRoot();
}

std::vector<TFormObject> ParseFormObjects(std::string_view text, const std::string& fileName) {
  if (text.size() > MaxFormTextBytes) throw EFormError(fileName, {1, 1}, "text too large (limit 64 MiB)");
  return TFormParser(text, fileName).ParseObjects();
}

}  // namespace kelhead
