/*
 * Tests the text form of stored forms at the tree level. ParseFormText turns text into a
 * TFormObject tree of names, class names, properties with typed TFormValue values, and source
 * positions. WriteFormText and FormatFormValue turn trees and values back into text. Small helpers
 * build values and trees by hand and compare trees structurally, ignoring positions. The tests
 * cover every value kind, keyword case, the position and message of each error, nesting and size
 * limits, truncated input, the exact written layout, round trips through text, and trees the
 * writer refuses because it could not read them back.
 */
#include <kelhead/core/Utf8.h>
#include <kelhead/stored/FormText.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

using Kind = TFormValue::Kind;

// Covers the harder syntax: an empty set, a hex integer, a string with #39 codes, a string
// continued with "+" onto the next line, and binary data spread over two lines.
const std::string kSampleForm =
    "object MainForm: TMainForm\n"
    "  Left = 326\n"
    "  BorderIcons = []\n"
    "  Caption = 'Demo'\n"
    "  Color = clBtnFace\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'Tahoma'\n"
    "  Font.Style = [fsBold, fsItalic]\n"
    "  object KelHeadLabel1: TKelHeadLabel\n"
    "    Gradient.StartColor = $00800000\n"
    "    SubCaption.Caption = 'Click '#39'right'#39' mouse-button'\n"
    "    Caption = 'A long text continued ' +\n"
    "      'on the next line'\n"
    "    Glyph.Data = {\n"
    "      424D3E01000000000000760000002800\n"
    "      0000120000001200000001000400}\n"
    "    OnDblClick = KelHeadLabel1DblClick\n"
    "  end\n"
    "end\n";

// Each value builder sets the kind and one field and leaves the rest default-constructed, since
// SameValue compares those fields too.
TFormValue IntValue(std::int32_t i) {
  TFormValue v;
  v.kind = Kind::Integer;
  v.Int = i;
  return v;
}
TFormValue StringValue(std::string s) {
  TFormValue v;
  v.kind = Kind::String;
  v.Text = std::move(s);
  return v;
}
TFormValue IdentValue(std::string s) {
  TFormValue v;
  v.kind = Kind::Ident;
  v.Text = std::move(s);
  return v;
}
TFormValue SetValue(std::vector<std::string> m) {
  TFormValue v;
  v.kind = Kind::Set;
  v.Members = std::move(m);
  return v;
}
TFormValue BinaryValue(std::vector<std::uint8_t> b) {
  TFormValue v;
  v.kind = Kind::Binary;
  v.Bytes = std::move(b);
  return v;
}

// Compares the kind and every value field but not Pos. A parsed value therefore equals a built one
// only if the parser leaves the fields its kind does not use at their defaults.
bool SameValue(const TFormValue& a, const TFormValue& b) {
  return a.kind == b.kind && a.Int == b.Int && a.Text == b.Text && a.Members == b.Members && a.Bytes == b.Bytes;
}

// Structural equality; positions are deliberately ignored.
bool SameTree(const TFormObject& a, const TFormObject& b) {
  if (a.Name != b.Name || a.ClassName != b.ClassName) return false;
  if (a.Properties.size() != b.Properties.size() || a.Children.size() != b.Children.size()) return false;
  for (std::size_t i = 0; i < a.Properties.size(); ++i) {
    if (a.Properties[i].Name != b.Properties[i].Name) return false;
    if (!SameValue(a.Properties[i].Value, b.Properties[i].Value)) return false;
  }
  for (std::size_t i = 0; i < a.Children.size(); ++i) {
    if (!SameTree(a.Children[i], b.Children[i])) return false;
  }
  return true;
}

TFormObject Object(std::string name, std::string cls) {
  TFormObject o;
  o.Name = std::move(name);
  o.ClassName = std::move(cls);
  return o;
}

void AddProperty(TFormObject& o, std::string name, TFormValue v) {
  // The trailing {} leaves the property's position empty.
  o.Properties.push_back({std::move(name), std::move(v), {}});
}

// Nests `depth` objects, one per line without indentation.
std::string NestedForm(int depth) {
  // Object i opens on line i + 1 at column 1, so the first object over a depth limit has a line
  // number equal to its depth.
  std::string text;
  for (int i = 0; i < depth; ++i) text += "object O" + std::to_string(i) + ": TO\n";
  for (int i = 0; i < depth; ++i) text += "end\n";
  return text;
}

// Checks only the message fragment, not the position.
void ExpectFormError(const std::string& text, const std::string& fragment) {
  try {
    ParseFormText(text, "form.txt");
    ADD_FAILURE() << "no error; expected: " << fragment;
  } catch (const EFormError& e) {
    EXPECT_NE(e.Message().find(fragment), std::string::npos) << e.what();
  }
}

TEST(FormTextParse, ReadsRepresentativeForm) {
  const TFormObject root = ParseFormText(kSampleForm, "form.txt");
  EXPECT_EQ(root.Name, "MainForm");
  EXPECT_EQ(root.ClassName, "TMainForm");
  EXPECT_EQ(root.Pos.Line, 1);
  EXPECT_EQ(root.Pos.Column, 1);

  const std::vector<std::pair<std::string, TFormValue>> expectedRoot = {
      {"Left", IntValue(326)},
      {"BorderIcons", SetValue({})},
      {"Caption", StringValue("Demo")},
      {"Color", IdentValue("clBtnFace")},
      {"Font.Height", IntValue(-11)},
      {"Font.Name", StringValue("Tahoma")},
      {"Font.Style", SetValue({"fsBold", "fsItalic"})},
  };
  ASSERT_EQ(root.Properties.size(), expectedRoot.size());
  for (std::size_t i = 0; i < expectedRoot.size(); ++i) {
    EXPECT_EQ(root.Properties[i].Name, expectedRoot[i].first);
    EXPECT_TRUE(SameValue(root.Properties[i].Value, expectedRoot[i].second)) << root.Properties[i].Name;
  }
  EXPECT_EQ(root.Properties[6].Pos.Line, 8);
  EXPECT_EQ(root.Properties[6].Pos.Column, 3);
  EXPECT_EQ(root.Properties[6].Value.Pos.Column, 16);

  ASSERT_EQ(root.Children.size(), 1u);
  const TFormObject& label = root.Children[0];
  EXPECT_EQ(label.Name, "KelHeadLabel1");
  EXPECT_EQ(label.ClassName, "TKelHeadLabel");
  EXPECT_EQ(label.Pos.Line, 9);
  EXPECT_EQ(label.Pos.Column, 3);
  EXPECT_TRUE(label.Children.empty());
  ASSERT_EQ(label.Properties.size(), 5u);
  // $00800000 is read as the integer 0x00800000, not kept as text.
  EXPECT_TRUE(SameValue(label.Properties[0].Value, IntValue(0x00800000)));
  // Each #39 between the pieces gives a single quote.
  EXPECT_TRUE(SameValue(label.Properties[1].Value, StringValue("Click 'right' mouse-button")));
  // Pieces joined with "+" across the line break become one string.
  EXPECT_TRUE(SameValue(label.Properties[2].Value, StringValue("A long text continued on the next line")));
  EXPECT_EQ(label.Properties[3].Name, "Glyph.Data");
  const std::vector<std::uint8_t>& glyph = label.Properties[3].Value.Bytes;
  // The first data line holds 32 hex digits, which is 16 bytes, and the second holds 28, which is
  // 14 bytes. Bytes 16 and 17 are the second line's 00 00, and byte 18 is its 12.
  ASSERT_EQ(glyph.size(), 30u);
  EXPECT_EQ(glyph[0], 0x42);
  EXPECT_EQ(glyph[15], 0x00);
  EXPECT_EQ(glyph[16], 0x00);
  EXPECT_EQ(glyph[18], 0x12);
  EXPECT_EQ(glyph[29], 0x00);
  EXPECT_EQ(glyph[28], 0x04);
  EXPECT_TRUE(SameValue(label.Properties[4].Value, IdentValue("KelHeadLabel1DblClick")));
  EXPECT_EQ(label.Properties[4].Pos.Line, 17);
}

TEST(FormTextParse, ReadsEveryValueKind) {
  struct Case {
    std::string text;
    TFormValue expected;
  };
  // Codes below 256 name the same characters as they always did, now held as UTF-8.
  std::string allCodes;
  // Code points 0 to 255, each encoded as UTF-8, so codes above 127 take two bytes.
  for (char32_t c = 0; c < 256; ++c) AppendUtf8(allCodes, c);
  std::string allCodesText;
  // The same 256 characters written as codes, #0#1 up to #255.
  for (int c = 0; c < 256; ++c) allCodesText += "#" + std::to_string(c);

  // Hex numbers are read as 32-bit patterns, so $80000008 becomes -2147483640. Words such as end
  // and True are plain identifiers when they stand as a value. In binary data, spaces and line
  // breaks may fall between the two digits of a byte.
  const std::vector<Case> cases = {
      {"0", IntValue(0)},
      {"-0", IntValue(0)},
      {"2147483647", IntValue(2147483647)},
      {"-2147483648", IntValue(-2147483647 - 1)},
      {"$7FFFFFFF", IntValue(2147483647)},
      {"$80000008", IntValue(-2147483640)},
      {"$ff", IntValue(255)},
      {"''", StringValue("")},
      {"'It''s'", StringValue("It's")},
      {"''''", StringValue("'")},
      {"'You '#39'x'#39", StringValue("You 'x'")},
      {"#13#10", StringValue("\r\n")},
      {"'a'#0'b'", StringValue(std::string("a\0b", 3))},
      {allCodesText, StringValue(allCodes)},
      {"'one' +\n    'two' + #33", StringValue("onetwo!")},
      {"'\xC3\xA9t\xC3\xA9'", StringValue("\xC3\xA9t\xC3\xA9")},
      {"#1605#1585#1581#1576#1575", StringValue("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7")},
      {"#$645'x'#$1F600", StringValue("\xD9\x85x\xF0\x9F\x98\x80")},
      {"#1114111", StringValue("\xF4\x8F\xBF\xBF")},
      {"True", IdentValue("True")},
      {"_x9", IdentValue("_x9")},
      {"Panel1.Edit1", IdentValue("Panel1.Edit1")},
      {"end", IdentValue("end")},
      {"[]", SetValue({})},
      {"[ akLeft ,akTop,\n akRight ]", SetValue({"akLeft", "akTop", "akRight"})},
      {"{}", BinaryValue({})},
      {"{0aFf}", BinaryValue({0x0A, 0xFF})},
      {"{\n  01 2\n  3}", BinaryValue({0x01, 0x23})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TFormObject root = ParseFormText("object A: TA\n  P = " + c.text + "\nend\n", "v.txt");
    ASSERT_EQ(root.Properties.size(), 1u);
    const TFormValue& got = root.Properties[0].Value;
    EXPECT_TRUE(SameValue(got, c.expected)) << "got " << FormatFormValue(got);
    EXPECT_EQ(got.Pos.Line, 2);
    EXPECT_EQ(got.Pos.Column, 7);
  }
}

// Mixes keyword case, a CRLF line end, a child opened and closed on one line, trailing spaces
// after the final END and blank lines after it. Properties and children are kept apart, but each
// keeps its order.
TEST(FormTextParse, KeywordsIgnoreCaseAndPropertiesInterleaveWithChildren) {
  const TFormObject root =
      ParseFormText("OBJECT A: TA\n  X = 1\n  Object B: TB\n  End\n  Y = 2\n  object C: TC end\r\nEND  \n\n", "f");
  ASSERT_EQ(root.Properties.size(), 2u);
  EXPECT_EQ(root.Properties[0].Name, "X");
  EXPECT_EQ(root.Properties[1].Name, "Y");
  ASSERT_EQ(root.Children.size(), 2u);
  EXPECT_EQ(root.Children[0].Name, "B");
  EXPECT_EQ(root.Children[1].Name, "C");
  EXPECT_EQ(root.Children[1].Pos.Line, 6);
}

TEST(FormTextParse, ReportsMalformedInputWithPosition) {
  struct Case {
    std::string text;
    int line;
    int column;
    std::string fragment;
  };
  const std::string head = "object A: TA\n";
  const std::vector<Case> cases = {
      {"", 1, 1, "expected \"object\""},
      {"thing A: TA\nend", 1, 1, "expected \"object\""},
      {"object : TA\nend", 1, 8, "expected object name"},
      {"object A.B: TA\nend", 1, 8, "expected object name"},
      {"object A TA\nend", 1, 10, "expected \":\" after object name"},
      {"object A: 5\nend", 1, 11, "expected class name"},
      {head + "  Left 3\nend", 2, 8, "expected \"=\" after property name"},
      {head + "  Font. = 1\nend", 2, 7, "unexpected character '.'"},
      {head + "  Font..Name = 'x'\nend", 2, 7, "unexpected character '.'"},
      {head + "  Font.1 = 1\nend", 2, 7, "unexpected character '.'"},
      {head + "  Font .Name = 'x'\nend", 2, 8, "unexpected character '.'"},
      {"object A: TA\r\n  Left 3\r\nend", 2, 8, "expected \"=\" after property name"},
      {head + "  = 1\nend", 2, 3, "expected property name, \"object\" or \"end\""},
      {head + "  Left = ,\nend", 2, 10, "expected a property value"},
      {head + "  Left = 1 @\nend", 2, 12, "unexpected character '@'"},
      {head + "  Left = 12ab\nend", 2, 10, "invalid number"},
      {head + "  Left = 2147483648\nend", 2, 10, "integer out of range"},
      {head + "  Left = -2147483649\nend", 2, 10, "integer out of range"},
      {head + "  Left = 99999999999999999999999\nend", 2, 10, "integer out of range"},
      {head + "  Left = $100000000\nend", 2, 10, "integer out of range"},
      {head + "  Left = $\nend", 2, 10, "expected hex digits"},
      {head + "  Caption = 'abc\nend", 2, 13, "unterminated string"},
      {head + "  Caption = 'abc", 2, 13, "unterminated string"},
      {head + "  Caption = 'a' +\nend", 3, 1, "expected a string after \"+\""},
      {head + "  Caption = 'a'#1114112\nend", 2, 16, "invalid character code #1114112 (beyond U+10FFFF)"},
      {head + "  Caption = #99999999999999999999\nend", 2, 13, "invalid character code #999999999999"},
      {head + "  Caption = #55296\nend", 2, 13, "invalid character code #55296 (a surrogate)"},
      {head + "  Caption = 'x'#$DFFF\nend", 2, 16, "invalid character code #$DFFF (a surrogate)"},
      {head + "  Caption = #$\nend", 2, 13, "expected a character code"},
      {head + "  Caption = 'ab\xFF'\nend", 2, 16, "invalid UTF-8 in string"},
      {head + "  Caption = '\xC3\xA9\xC3'\nend", 2, 15, "invalid UTF-8 in string"},
      {head + "  Caption = '\xC0\xAF'\nend", 2, 14, "invalid UTF-8 in string"},
      {head + "  Caption = '\xED\xA0\x80'\nend", 2, 14, "invalid UTF-8 in string"},
      {head + "  Caption = '\xF4\x90\x80\x80'\nend", 2, 14, "invalid UTF-8 in string"},
      {head + "  Caption = '\xE6\x97\xA5\xE6\x9C\xAC' @\nend", 2, 18, "unexpected character '@'"},
      {head + "  Caption = \xC3\xA9\nend", 2, 13, "unexpected character '\xC3\xA9'"},
      {head + "  \xFF = 1\nend", 2, 3, "unexpected character #255 (not UTF-8)"},
      {head + "  Caption = #\nend", 2, 13, "expected a character code"},
      {head + "  Data = {0A1}\nend", 2, 10, "odd number of hex digits in binary data"},
      {head + "  Data = {0A 1G}\nend", 2, 15, "invalid character 'G' in binary data"},
      {head + "  Data = {0A", 2, 10, "unterminated binary data"},
      {head + "  Style = [fsBold fsItalic]\nend", 2, 19, "expected \",\" or \"]\""},
      {head + "  Style = [fsBold, ]\nend", 2, 20, "expected a set member"},
      {head + "  object B: TB\n    Left = 1\n  end\n", 5, 1, "missing \"end\" for object A"},
      {head + "  object B: TB\n", 3, 1, "missing \"end\" for object B"},
      {head + "end\nobject B: TB\nend\n", 3, 1, "unexpected text after the final \"end\""},
      {head + "end x'", 2, 5, "unexpected text after the final \"end\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseFormText(c.text, "form.txt");
      ADD_FAILURE() << "no error";
    } catch (const EFormError& e) {
      EXPECT_EQ(e.Pos().Line, c.line) << e.what();
      EXPECT_EQ(e.Pos().Column, c.column) << e.what();
      EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.what();
    }
  }
}

// what() is exactly the file, line and column joined by colons, then the message.
TEST(FormTextParse, ErrorTextLeadsWithFileLineAndColumn) {
  try {
    ParseFormText("object A: TA\n  Left 3\nend", "dir/form.txt");
    FAIL() << "no error";
  } catch (const EFormError& e) {
    EXPECT_EQ(e.File(), "dir/form.txt");
    EXPECT_STREQ(e.what(), "dir/form.txt:2:8: expected \"=\" after property name");
  }
}

TEST(FormTextParse, EnforcesNestingAndSizeLimits) {
  // Exactly MaxFormNestingDepth levels read. One more fails on the line of the object past the
  // limit, with a message naming the limit.
  EXPECT_NO_THROW(ParseFormText(NestedForm(MaxFormNestingDepth), "f"));
  try {
    ParseFormText(NestedForm(MaxFormNestingDepth + 1), "f");
    FAIL() << "no error";
  } catch (const EFormError& e) {
    EXPECT_EQ(e.Pos().Line, MaxFormNestingDepth + 1);
    EXPECT_EQ(e.Message(), "objects nested too deeply (limit 32)");
  }

  const std::string half(MaxFormStringBytes / 2, 'x');
  // Two halves joined reach MaxFormStringBytes exactly, which is allowed. One more character,
  // added by a piece or by a #33 code, makes the string too long.
  const TFormObject full = ParseFormText("object A: TA\n  S = '" + half + "' +\n  '" + half + "'\nend", "f");
  EXPECT_EQ(full.Properties[0].Value.Text.size(), MaxFormStringBytes);
  ExpectFormError("object A: TA\n  S = '" + half + "' +\n  '" + half + "x'\nend", "string too long");
  ExpectFormError("object A: TA\n  S = '" + half + half + "'#33\nend", "string too long");

  // 2 * MaxFormBinaryBytes + 2 hex digits make MaxFormBinaryBytes + 1 bytes, one over the limit.
  ExpectFormError("object A: TA\n  B = {" + std::string(2 * MaxFormBinaryBytes + 2, '0') + "}\nend",
                  "binary data too large");

  std::string huge = "object A: TA\nend\n";
  // Spaces after end would otherwise parse, so only the size, one byte over MaxFormTextBytes, can
  // reject this text.
  huge.resize(MaxFormTextBytes + 1, ' ');
  ExpectFormError(huge, "text too large");
}

TEST(FormTextParse, EveryTruncatedFormIsAnError) {
  // Without the final newline, no proper prefix is itself a complete form.
  const std::string text = kSampleForm.substr(0, kSampleForm.size() - 1);
  // Every cut from 0, the empty text, up to one short of the whole must throw. The whole text,
  // without its final newline, is read once afterwards.
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_THROW(ParseFormText(std::string_view(text).substr(0, cut), "cut.txt"), EFormError) << "cut at " << cut;
  }
  EXPECT_NO_THROW(ParseFormText(text, "cut.txt"));
}

// The expected layout uses two spaces of indent per level. Strings longer than 64 characters are
// split into 64-character pieces joined by " +", each later piece indented two spaces further.
// Quotes are doubled and control characters become #codes. Binary data is uppercase hex, 32 bytes
// per indented line, with the closing brace right after the last byte.
TEST(FormTextWrite, WritesCanonicalLayout) {
  TFormObject root = Object("Form1", "TForm1");
  AddProperty(root, "Caption", StringValue("It's \"ok\"\r\n"));
  AddProperty(root, "Left", IntValue(-5));
  AddProperty(root, "Font.Style", SetValue({"fsBold", "fsItalic"}));
  AddProperty(root, "BorderIcons", SetValue({}));
  AddProperty(root, "Hint", StringValue(std::string(64, 'a') + "bc'd"));
  std::vector<std::uint8_t> bytes;
  // The cast takes i * 7 modulo 256. Byte 36 is 252, FC, and byte 37 wraps from 259 to 3, the 03
  // on the second data line.
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  AddProperty(root, "Data", BinaryValue(bytes));
  TFormObject child = Object("Button1", "TButton");
  AddProperty(child, "OnClick", IdentValue("Button1Click"));
  AddProperty(child, "Empty", StringValue(""));
  root.Children.push_back(child);

  const std::string expected =
      "object Form1: TForm1\n"
      "  Caption = 'It''s \"ok\"'#13#10\n"
      "  Left = -5\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  BorderIcons = []\n"
      "  Hint = '" +
      std::string(64, 'a') +
      "' +\n"
      "    'bc''d'\n"
      "  Data = {\n"
      "    00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\n"
      "    E0E7EEF5FC030A11}\n"
      "  object Button1: TButton\n"
      "    OnClick = Button1Click\n"
      "    Empty = ''\n"
      "  end\n"
      "end\n";
  EXPECT_EQ(WriteFormText(root), expected);

  // A value formatted on its own indents its continuation by two spaces.
  EXPECT_EQ(FormatFormValue(StringValue(std::string(64, 'z') + "!")), "'" + std::string(64, 'z') + "' +\n  '!'");
  EXPECT_EQ(FormatFormValue(BinaryValue({0xAB})), "{\n  AB}");
  EXPECT_EQ(FormatFormValue(BinaryValue({})), "{}");
  // A string holding only a control character is written as its code alone, with no quotes.
  EXPECT_EQ(FormatFormValue(StringValue("\x01")), "#1");
  // Line and paragraph separators break lines in an editor: codes, like C1 controls.
  EXPECT_EQ(FormatFormValue(StringValue("a\xE2\x80\xA8"
                                        "b\xE2\x80\xA9"
                                        "c\xC2\x85")),
            "'a'#8232'b'#8233'c'#133");
}

TEST(FormTextWrite, RoundTripsThroughText) {
  TFormObject edge = Object("Root", "TRoot");
  std::string allCodes;
  // Codes 255 down to 1, then 0, so the string ends in a NUL.
  for (char32_t c = 255; c > 0; --c) AppendUtf8(allCodes, c);
  AppendUtf8(allCodes, 0);
  AddProperty(edge, "AllCodes", StringValue(allCodes));
  // Long texts are cut into pieces; a piece never ends inside a character.
  std::string wide;
  // Each repeat adds a 3-byte and a 4-byte character, 280 bytes in all, so the pieces must split
  // between characters.
  for (int i = 0; i < 40; ++i) wide += "\xE6\x97\xA5\xF0\x9F\x98\x80";
  AddProperty(edge, "Wide", StringValue(wide));
  AddProperty(edge, "Quotes", StringValue("''''"));
  // 200 quotes double to 400 when written and span several pieces.
  AddProperty(edge, "Long", StringValue(std::string(200, '\'')));
  AddProperty(edge, "Min", IntValue(-2147483647 - 1));
  AddProperty(edge, "Ref", IdentValue("Panel1.Edit1"));
  std::vector<std::uint8_t> bytes(100);
  // Bytes 255 down to 156, 100 in all, more than one data line.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(255 - i);
  AddProperty(edge, "Blob", BinaryValue(bytes));
  TFormObject inner = Object("Inner", "TInner");
  AddProperty(inner, "Set", SetValue({"a", "b_2"}));
  TFormObject middle = Object("Middle", "TMiddle");
  middle.Children.push_back(inner);
  edge.Children.push_back(middle);
  edge.Children.push_back(Object("Last", "TLast"));

  // The parsed sample and the hand-built tree both go through a write and then a read.
  const std::vector<TFormObject> trees = {ParseFormText(kSampleForm, "sample"), edge};
  for (const TFormObject& tree : trees) {
    SCOPED_TRACE(tree.Name);
    const std::string written = WriteFormText(tree);
    const TFormObject reread = ParseFormText(written, "written");
    EXPECT_TRUE(SameTree(reread, tree)) << written;
    // Writing the reread tree gives the same text again.
    EXPECT_EQ(WriteFormText(reread), written);
  }
}

// Each case spoils a valid tree in one way the reader would refuse. The writer must throw
// std::invalid_argument rather than write text it could not read back.
TEST(FormTextWrite, RejectsTreesItCannotReadBack) {
  const std::vector<std::pair<std::string, std::function<void(TFormObject&)>>> cases = {
      {"object name", [](TFormObject& o) { o.Name = "1abc"; }},
      {"class name", [](TFormObject& o) { o.ClassName = ""; }},
      {"dotted object name", [](TFormObject& o) { o.Name = "A.B"; }},
      {"keyword property", [](TFormObject& o) { AddProperty(o, "End", IntValue(1)); }},
      {"empty name segment", [](TFormObject& o) { AddProperty(o, "Font..Style", IntValue(1)); }},
      {"trailing dot", [](TFormObject& o) { AddProperty(o, "Font.", IntValue(1)); }},
      {"name segment starting with a digit", [](TFormObject& o) { AddProperty(o, "Font.1", IntValue(1)); }},
      {"identifier value", [](TFormObject& o) { AddProperty(o, "P", IdentValue("a b")); }},
      {"set member",
       [](TFormObject& o) {
         // An empty member inside an otherwise valid set.
         AddProperty(o, "P", SetValue({"ok", ""}));
       }},
      {"oversized string",
       [](TFormObject& o) { AddProperty(o, "P", StringValue(std::string(MaxFormStringBytes + 1, 'x'))); }},
      {"nesting",
       [](TFormObject& o) {
         TFormObject* at = &o;
         // Chains MaxFormNestingDepth children under the root, one level more than the limit
         // allows.
         for (int i = 1; i < MaxFormNestingDepth + 1; ++i) {
           at->Children.push_back(Object("C" + std::to_string(i), "TC"));
           at = &at->Children.back();
         }
       }},
  };
  for (const auto& [what, spoil] : cases) {
    SCOPED_TRACE(what);
    TFormObject tree = Object("A", "TA");
    spoil(tree);
    EXPECT_THROW(WriteFormText(tree), std::invalid_argument);
  }
}

}  // namespace
