// Text in every script through stored forms and painting: captions round-trip
// byte for byte, the literal and the #n spelling draw the same pixels, an
// accelerator works on a character beyond ASCII.

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/Utf8.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// One caption per script, shared by every test below; name serves only as the trace label.
struct TScriptCase {
  const char* name;
  std::string caption;
};

// The last case alone holds an apostrophe and a CR LF pair, so only it exercises the doubled quote
// in Quoted and the #13#10 codes in Spelled.
const std::vector<TScriptCase> kScripts = {
    {"Latin with accents",
     "Gr\xC3\xBC\xC3\x9F"
     "e, \xC3\xA7\xC3\xA0 et l\xC3\xA0"},
    {"Greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC"},
    {"Cyrillic", "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0"},
    {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE8\xA6\x8B\xE5\x87\xBA\xE3\x81\x97"},
    {"Arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85"},
    {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"},
    {"Devanagari with marks", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80"},
    {"emoji with joiners and skin tone",
     "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
    {"flag", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"},
    {"mixed with a quote and a line break", "It's \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\r\nok"},
};

std::string LabelForm(const std::string& captionValue) {
  return "object Scripts: TForm\n"
         "  ClientWidth = 300\n"
         "  ClientHeight = 40\n"
         "  object Title: TKelHeadLabel\n"
         "    Left = 0\n"
         "    Top = 0\n"
         "    Width = 300\n"
         "    Height = 22\n"
         "    AutoBounds = False\n"
         "    Caption = " +
         captionValue +
         "\n"
         "  end\n"
         "end\n";
}

// The caption spelled only with #n codes.
std::string AsCodes(const std::string& text) {
  // Each decoded code point becomes #n in decimal with no separator, so "ab" gives "#97#98"; the
  // loop ends when DecodeUtf8 yields no further character.
  std::string out;
  std::size_t at = 0;
  char32_t c;
  while (DecodeUtf8(text, at, c)) out += "#" + std::to_string(std::uint32_t(c));
  return out;
}

// Wraps the text in apostrophes and doubles each apostrophe inside, so It's becomes 'It''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// As a person would type it: quoted, with line breaks as codes.
std::string Spelled(const std::string& text) {
  std::string out;
  // Runs between line breaks are quoted and each CR or LF becomes its own code: "a\r\nb" gives 'a'
  // at the first break, #13, then at 2 the break is at the start so only #10, then find returns
  // npos and the rest is quoted, yielding 'a'#13#10'b'.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t lineBreak = text.find_first_of("\r\n", at);
    // Skipped when a break directly follows another, so CR LF gives #13#10 and not #13''#10.
    if (lineBreak != at) out += Quoted(text.substr(at, lineBreak - at));
    // npos ends the loop after the final run is quoted; a text ending in a break leaves by the for
    // condition instead.
    if (lineBreak == std::string::npos) break;
    out += "#" + std::to_string(int(text[lineBreak]));
    at = lineBreak + 1;
  }
  return out;
}

TEST(UnicodeFormsTest, CaptionsRoundTripByteForByte) {
  for (const TScriptCase& s : kScripts) {
    SCOPED_TRACE(s.name);
    // Written out by the writer, then read and written again: the same bytes.
    TComponent owner(nullptr);
    // The spelled text goes through the reader first, so the caption it builds must equal the
    // original bytes before the writer is involved.
    auto* form = static_cast<TForm*>(ReadNewComponent(&owner, LabelForm(Spelled(s.caption)), "scripts.txt"));
    auto* label = static_cast<TKelHeadLabel*>(form->FindComponent("Title"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), s.caption);
    // once is the writer's spelling; reading it back and writing again must give exactly the same
    // text.
    const std::string once = WriteComponent(form);
    TComponent again(nullptr);
    TComponent* reread = ReadNewComponent(&again, once, "once.txt");
    EXPECT_EQ(static_cast<TControl*>(reread->FindComponent("Title"))->Caption(), s.caption);
    EXPECT_EQ(WriteComponent(reread), once);
    // Printable text stays readable: only the line break is spelled as codes.
    if (s.caption.find('\r') == std::string::npos) {
      EXPECT_NE(once.find("Caption = " + Quoted(s.caption) + "\n"), std::string::npos) << once;
    } else {
      // Only the tail is checked: the break as #13#10 followed by the quoted remainder.
      EXPECT_NE(once.find("#13#10'ok'"), std::string::npos) << once;
    }
  }
}

TEST(UnicodeFormsTest, LiteralAndCodeSpellingsDrawTheSamePixels) {
  for (const TScriptCase& s : kScripts) {
    SCOPED_TRACE(s.name);
    TComponent owner(nullptr);
    auto* literal = static_cast<TForm*>(ReadNewComponent(&owner, LabelForm(Spelled(s.caption)), "literal.txt"));
    // Both forms share one owner and differ only in spelling the caption as codes, so equal pixel
    // buffers mean the reader built the same caption either way.
    auto* codes = static_cast<TForm*>(ReadNewComponent(&owner, LabelForm(AsCodes(s.caption)), "codes.txt"));
    const TBitmap a = RenderToBitmap(literal);
    const TBitmap b = RenderToBitmap(codes);
    // Width first, so a size mismatch fails plainly before the pixel buffers are compared.
    ASSERT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Pixels(), b.Pixels());
    // And something was drawn: the caption differs from an empty label.
    static_cast<TControl*>(literal->FindComponent("Title"))->SetCaption("");
    EXPECT_NE(RenderToBitmap(literal).Pixels(), a.Pixels());
  }
}

TEST(UnicodeFormsTest, MalformedTextIsRefusedWithItsPlaceAndBuildsNothing) {
  struct Case {
    std::string value;
    int column;
    std::string message;
  };
  // Columns count from the value's start at 15: the bad byte in the first case sits after the
  // quote and two letters at 18, the bad sequence in the second begins just after the quote at 16,
  // and the codes are reported at their # at 15.
  const Case cases[] = {
      {"'ab\xFF'", 18, "invalid UTF-8 in string"},
      {"'\xED\xA0\x80'", 16, "invalid UTF-8 in string"},
      {"#55296", 15, "invalid character code #55296 (a surrogate)"},
      {"#$110000", 15, "invalid character code #$110000 (beyond U+10FFFF)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TComponent owner(nullptr);
    try {
      ReadNewComponent(&owner, LabelForm(c.value), "bad.txt");
      ADD_FAILURE() << "no error";
    } catch (const EFormError& e) {
      EXPECT_EQ(e.Pos().Line, 10);
      EXPECT_EQ(e.Pos().Column, c.column);
      EXPECT_EQ(e.Message(), c.message);
    }
    // A refused text must leave the owner with no components, not a partly built form.
    EXPECT_TRUE(owner.Components().empty());
  }
}

TEST(UnicodeFormsTest, ByteOrderMarkIsSkipped) {
  TComponent owner(nullptr);
  // The three mark bytes come before the text and must not reach the caption.
  TComponent* form = ReadNewComponent(&owner, "\xEF\xBB\xBF" + LabelForm("'x'"), "bom.txt");
  EXPECT_EQ(static_cast<TControl*>(form->FindComponent("Title"))->Caption(), "x");
  // Positions after the mark count from the first real character.
  try {
    ReadNewComponent(&owner,
                     "\xEF\xBB\xBF"
                     "objekt A: TForm\nend\n",
                     "bom.txt");
    FAIL() << "no error";
  } catch (const EFormError& e) {
    // Reported at column 1, so the mark's bytes are not counted in the position.
    EXPECT_STREQ(e.what(), "bom.txt:1:1: expected \"object\"");
  }
}

TEST(UnicodeFormsTest, AcceleratorOnACharacterBeyondAscii) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 120);
  auto* first = new TEdit(&form);
  first->SetParent(&form);
  auto* target = new TEdit(&form);
  target->SetParent(&form);
  target->SetTop(40);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetTop(80);
  // The & marks the following two-byte letter as the accelerator, so matching must work on decoded
  // characters rather than bytes.
  label->SetCaption(
      "&\xC3\x9C"
      "ber \xD0\x96");  // "&Über Ж"
  label->SetFocusControl(target);
  form.Show();
  for (char32_t typed : {char32_t(0xFC), char32_t(0xDC)}) {  // ü and Ü
    // Focus goes back to first before each try, so Focused() afterwards shows the accelerator
    // moved it; both cases must match, so the comparison folds case.
    first->SetFocus();
    Application()->ProcessMessages();
    EXPECT_TRUE(form.DialogChar(typed, true)) << std::uint32_t(typed);
    Application()->ProcessMessages();
    EXPECT_TRUE(target->Focused()) << std::uint32_t(typed);
  }
  first->SetFocus();
  Application()->ProcessMessages();
  // A plain u does not fold to the accented letter, so it must not match.
  EXPECT_FALSE(form.DialogChar(U'u', true));
  label->SetCaption(
      "\xC3\x9C"
      "ber &\xD0\x96");                                 // the accelerator on a Cyrillic letter
  EXPECT_TRUE(form.DialogChar(char32_t(0x436), true));  // lower-case zhe
  // Focus that arrives by the accelerator selects the text, as Tab's does.
  first->SetFocus();
  // The text is set while first has focus, so the empty selection below shows nothing was selected
  // before the accelerator.
  target->SetText("8080");
  Application()->ProcessMessages();
  EXPECT_EQ(target->SelText(), "");
  // The upper-case letter, which folds to the one typed above, moves focus and selects all of
  // target's text.
  EXPECT_TRUE(form.DialogChar(char32_t(0x416), true));
  Application()->ProcessMessages();
  EXPECT_EQ(target->SelText(), "8080");
  form.Hide();
}

}  // namespace
