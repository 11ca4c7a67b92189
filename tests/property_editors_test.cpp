// Property editors: value texts and attributes of the standard editors and
// the About entry, changes through the write accessors (refusals included),
// bad text, the dialog hooks, the registry, and the About box's content.

#include <kelhead/controls/Dialogs.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/design/PropertyEditors.h>
#include <kelhead/graphics/Bitmap.h>
#include <kelhead/graphics/BmpCodec.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/headlabel/design/AboutProperty.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// Records what would have been shown and answers confirmations as told.
class TRecordingDialogs : public TDialogService {
 public:
  // One entry per dialog call. Flags is MB_OK for ShowMessage, MB_YESNO for Confirm, and the
  // caller's own flags for MessageBox.
  struct TShown {
    std::string Text, Caption;
    unsigned Flags;
  };
  // Borrowed from the test, which owns the vector; it must outlive the service while the service
  // is installed.
  std::vector<TShown>* Shown;
  explicit TRecordingDialogs(std::vector<TShown>* shown) : Shown(shown) {}
  void ShowMessage(const std::string& text, const std::string& caption) override {
    Shown->push_back({text, caption, MB_OK});
  }
  // Always answers mrNo, so any confirmation asked during a test is refused.
  TModalResult Confirm(const std::string& text, const std::string& caption) override {
    Shown->push_back({text, caption, MB_YESNO});
    return mrNo;
  }
  // Keeps the caller's flags unchanged so a test can mask out the icon part; always answers mrOk.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    Shown->push_back({text, caption, flags});
    return mrOk;
  }
};

// A form holding one header label and one edit box, with the About editor registered.
class PropertyEditorsTest : public testing::Test {
 protected:
  // The editors are registered before any lookup so that the About entry gets its own editor. The
  // label and the edit box are created with the form as owner and are freed with it. The names
  // matter: "Edit1" is the only choice for FocusControl, and "Head" is used to test refusal of a
  // non-TWinControl target.
  void SetUp() override {
    RegisterKelHeadLabelEditors();
    Form = std::make_unique<TForm>(nullptr);
    Label = new TKelHeadLabel(Form.get());
    Label->SetName("Head");
    Label->SetParent(Form.get());
    Edit = new TEdit(Form.get());
    Edit->SetName("Edit1");
    Edit->SetParent(Form.get());
  }
  // Resets the global dialog hooks, because a hook installed by one test often captures that
  // test's locals by reference and must not reach the next test.
  void TearDown() override { EditorDialogs() = {}; }

  // The editor of a property or a member, by dotted path ("Gradient.StartColor").
  TPropertyEditorPtr Editor(const std::string& path) {
    // Each call builds new editors from the label's current state, so a value read after SetValue
    // comes from the label and not from an editor's copy.
    std::vector<TPropertyEditorPtr> level = GetPropertyEditors(Label, Form.get());
    for (std::size_t start = 0;;) {
      const std::size_t dot = path.find('.', start);
      // When no dot remains, dot is npos and dot - start wraps to a huge count, so substr takes
      // the rest of the path. For example, in "Gradient.StartColor" the second pass starts at 9
      // and yields "StartColor".
      const std::string name = path.substr(start, dot - start);
      auto it = std::find_if(level.begin(), level.end(), [&](const auto& e) { return e->GetName() == name; });
      // A missing segment is reported as a test failure and nullptr is returned, which the
      // callers' ASSERT_TRUE catches.
      if (it == level.end()) {
        ADD_FAILURE() << "no editor for " << path;
        return nullptr;
      }
      if (dot == std::string::npos) return std::move(*it);
      // The members are fetched before level is replaced, because replacing level destroys the
      // parent editor that *it refers to.
      auto members = (*it)->GetProperties();
      level = std::move(members);
      start = dot + 1;
    }
  }

  std::unique_ptr<TForm> Form;
  TKelHeadLabel* Label = nullptr;
  TEdit* Edit = nullptr;
};

// Non-default values are set first so the table checks that they come back as text. BoundLines
// left plus top reads as "[blLeft,blTop]", with member blTop True and blRight False. EndColor
// 0x123456 has no colour name, so it shows as "$" and eight hex digits. Unchanged values show
// their defaults, such as clGray.
TEST_F(PropertyEditorsTest, ValueTextsAndAttributes) {
  Label->SetMargin(7);
  Label->SetCaption("Head");
  Label->SetBoundLines(BoundLineBit(blLeft) | BoundLineBit(blTop));
  Label->Gradient()->SetEndColor(0x123456);
  struct TCase {
    const char* Path;
    const char* Value;
    TPropertyAttributes Attributes;
  } cases[] = {
      {"Margin", "7", 0x88},
      {"Caption", "Head", 0x88},
      {"AutoBounds", "True", 0x8A},
      {"Alignment", "taLeft", 0x8A},
      {"BoundLines", "[blLeft,blTop]", 0xA8},
      {"BoundLines.blTop", "True", 0x0B},
      {"BoundLines.blRight", "False", 0x0B},
      {"BoundColor", "clGray", 0x8E},
      {"Gradient.StartColor", "clGray", 0x8E},
      {"Gradient.EndColor", "$00123456", 0x8E},
      {"Font", "(TFont)", 0x6C},
      {"Font.Charset", "DEFAULT_CHARSET", 0x8A},
      {"Gradient", "(TGradient)", 0x68},
      {"SubCaption", "(TSubCaption)", 0x68},
      {"Glyph", "(None)", 0x86},
      {"Glyph2x", "(None)", 0x86},
      {"FocusControl", "", 0x8B},
      {"OnClick", "", 0x8B},
      {"About", "(About)", 0x44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    auto editor = Editor(c.Path);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetValue(), c.Value);
    EXPECT_EQ(editor->GetAttributes(), c.Attributes);
  }
  // The About entry must use the TAboutProperty editor registered in SetUp, not a general one.
  EXPECT_NE(dynamic_cast<TAboutProperty*>(Editor("About").get()), nullptr);
}

// A TypeName that has no registration falls back to the base editor, which reads as empty and
// refuses any text with EPropertyError.
TEST_F(PropertyEditorsTest, BaseEditorAnswers0x88AndTakesNoText) {
  TPropInfo entry;
  entry.Name = "Nothing";
  entry.Type = TPropType::Editor;
  entry.TypeName = "TUnregisteredEditor";
  TPropertyEditorPtr editor = CreatePropertyEditor(Label, entry, Form.get());
  EXPECT_EQ(editor->GetAttributes(), 0x88u);
  EXPECT_EQ(editor->GetValue(), "");
  EXPECT_THROW(editor->SetValue("x"), EPropertyError);
}

// Choice lists come sorted by name. FocusControl offers only Edit1, not the label's own name. Set
// members follow declared order, four of them from blLeft to blBottom.
TEST_F(PropertyEditorsTest, ListsOfChoices) {
  EXPECT_EQ(Editor("Alignment")->GetValues(), (std::vector<std::string>{"taCenter", "taLeft", "taRight"}));
  EXPECT_EQ(Editor("AutoBounds")->GetValues(), (std::vector<std::string>{"False", "True"}));
  EXPECT_EQ(Editor("FocusControl")->GetValues(), (std::vector<std::string>{"Edit1"}));
  const auto colours = Editor("BoundColor")->GetValues();
  for (const char* name : {"clNavy", "clWhite", "clBtnFace", "clWindowText"})
    EXPECT_NE(std::find(colours.begin(), colours.end(), name), colours.end()) << name;
  const auto members = Editor("BoundLines")->GetProperties();
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0]->GetName(), "blLeft");
  EXPECT_EQ(members[3]->GetName(), "blBottom");
}

// Each case writes text and then reads it back through a new editor, so Shown is the normalised
// form. " 12 " is trimmed to 12, "false" is read as False, spaces inside set brackets are dropped,
// and $00FFFFFF and $8000000F show as clWhite and clBtnFace because a colour with a name is shown
// by its name.
TEST_F(PropertyEditorsTest, TypedValuesGoThroughTheWriteAccessors) {
  struct TCase {
    const char* Path;
    const char* Text;
    const char* Shown;
  } cases[] = {
      {"Margin", " 12 ", "12"},
      {"Alignment", "taRight", "taRight"},
      {"AutoBounds", "false", "False"},
      {"BoundLines", "[blTop, blBottom]", "[blTop,blBottom]"},
      {"BoundLines", "[]", "[]"},
      {"Gradient.StartColor", "clNavy", "clNavy"},
      {"Gradient.EndColor", "$00FF8000", "$00FF8000"},
      {"Gradient.EndColor", "$00FFFFFF", "clWhite"},
      {"Font.Color", "clBtnFace", "clBtnFace"},
      {"Font.Color", "$8000000F", "clBtnFace"},  // a system colour's number has the top bit set
      {"Caption", "Settings", "Settings"},
      {"FocusControl", "Edit1", "Edit1"},
      {"FocusControl", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " <- " + c.Text);
    auto editor = Editor(c.Path);
    editor->SetValue(c.Text);
    EXPECT_EQ(Editor(c.Path)->GetValue(), c.Shown);
  }
  EXPECT_EQ(Label->Gradient()->EndColor(), clWhite);
  EXPECT_EQ(Label->Font()->Color(), clBtnFace);
  // Writing Font.Color through the editor clears ParentFont.
  EXPECT_FALSE(Label->ParentFont());  // a real font change, as at run time
  EXPECT_EQ(Label->Caption(), "Settings");
}

// Changing one member writes the whole set back: blLeft plus blBottom gives both bits, then
// clearing blLeft leaves only blBottom.
TEST_F(PropertyEditorsTest, SetMemberWritesTheWholeSet) {
  Label->SetBoundLines(BoundLineBit(blLeft));
  Editor("BoundLines.blBottom")->SetValue("True");
  EXPECT_EQ(Label->BoundLines(), BoundLineBit(blLeft) | BoundLineBit(blBottom));
  Editor("BoundLines.blLeft")->SetValue("False");
  EXPECT_EQ(Label->BoundLines(), BoundLineBit(blBottom));
}

// With SubCaption.Caption set first, the Alignment setter keeps taLeft when taCenter is written.
// The editor then reads back the value that stayed, not the text it was given.
TEST_F(PropertyEditorsTest, SetterRefusalsShowAsTheValueThatStayed) {
  Editor("SubCaption.Caption")->SetValue("Proxy");
  Editor("Alignment")->SetValue("taCenter");
  EXPECT_EQ(Editor("Alignment")->GetValue(), "taLeft");
  EXPECT_EQ(Label->Alignment(), taLeft);
}

// Each bad text must throw EPropertyError whose message holds the given part, and the value must
// read the same as before. Ranges: Margin 0 to 255, Width 0 to 16777215, and Left down to
// -16777215, so -16777216 is one below. The byte count in the UTF-8 message starts at 1, so \xFF
// after "ab" is byte 3.
TEST_F(PropertyEditorsTest, InvalidTextRaisesAClearError) {
  struct TCase {
    const char* Path;
    const char* Text;
    const char* MessagePart;
  } cases[] = {
      {"Margin", "abc", "whole number"},
      {"Margin", "300", "between 0 and 255"},
      {"Width", "-1", "between 0 and 16777215"},
      {"Left", "-16777216", "between -16777215 and 16777215"},
      {"Alignment", "taMiddle", "taCenter, taLeft, taRight"},
      {"AutoBounds", "yes", "True or False"},
      {"BoundLines", "blLeft", "brackets"},
      {"BoundLines", "[blLeft,blNope]", "blLeft, blTop, blRight, blBottom"},
      {"BoundLines", "[blLeft,]", "missing"},
      {"BoundLines.blTop", "1", "True or False"},
      {"BoundColor", "clNotAColour", "colour name"},
      {"Font.Charset", "NO_CHARSET", "character set"},
      {"FocusControl", "Nobody", "no component"},
      {"FocusControl", "Head", "TWinControl"},
      {"OnClick", "Missing", "no method"},
      {"About", "x", "About"},
      {"Font", "(TFont)", "Font"},
      {"Caption", "ab\xFF", "not UTF-8 (byte 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " <- " + c.Text);
    const std::string before = Editor(c.Path)->GetValue();
    try {
      Editor(c.Path)->SetValue(c.Text);
      ADD_FAILURE() << "accepted";
    } catch (const EPropertyError& e) {
      EXPECT_NE(std::string(e.what()).find(c.MessagePart), std::string::npos) << e.what();
    }
    // Read through a new editor, so this proves the failed write left the label itself unchanged.
    EXPECT_EQ(Editor(c.Path)->GetValue(), before);
  }
}

// Without a ChooseColor hook, Edit throws. The hook is offered the current colour, clGray here,
// and its answer is written to the label. An answer of nullopt counts as a cancel and leaves the
// colour as it was.
TEST_F(PropertyEditorsTest, ColourDialogThroughTheHook) {
  EXPECT_THROW(Editor("BoundColor")->Edit(), EPropertyError);  // no dialog installed
  TColor offered = 0;
  EditorDialogs().ChooseColor = [&](TColor current) -> std::optional<TColor> {
    offered = current;
    return 0x00336699;
  };
  Editor("BoundColor")->Edit();
  EXPECT_EQ(offered, clGray);
  EXPECT_EQ(Label->BoundColor(), 0x00336699);
  EditorDialogs().ChooseColor = [](TColor) -> std::optional<TColor> { return std::nullopt; };
  Editor("BoundColor")->Edit();
  EXPECT_EQ(Label->BoundColor(), 0x00336699);
}

// The hook edits a TFont and returns true to accept. The result is applied to the label member by
// member, which clears ParentFont even though it was set just before, and Style reads back as
// "[fsBold]".
TEST_F(PropertyEditorsTest, FontDialogAppliesMemberByMember) {
  Label->SetParentFont(true);
  EditorDialogs().ChooseFont = [](TFont& font) {
    font.SetName("Arial");
    font.SetStyle(FontStyleBit(fsBold));
    return true;
  };
  Editor("Font")->Edit();
  EXPECT_EQ(Label->Font()->Name(), "Arial");
  EXPECT_EQ(Label->Font()->Style(), FontStyleBit(fsBold));
  EXPECT_FALSE(Label->ParentFont());
  EXPECT_EQ(Editor("Font.Style")->GetValue(), "[fsBold]");
}

// Without a ChoosePictureFile hook, Edit throws. A loaded glyph sets NumGlyphs to width divided by
// height, so a strip of square cells gives one glyph per cell.
TEST_F(PropertyEditorsTest, PictureLoadsFromTheChosenFileAndEmptiesWithNone) {
  const std::string discs = KELHEAD_SOURCE_DIR "/demo/glyphs/discs.bmp";
  EXPECT_THROW(Editor("Glyph")->Edit(), EPropertyError);  // no dialog installed
  EditorDialogs().ChoosePictureFile = [&]() -> std::optional<std::string> { return discs; };
  Editor("Glyph")->Edit();
  ASSERT_FALSE(Label->Glyph()->Empty());
  EXPECT_EQ(Editor("Glyph")->GetValue(), "(TBitmap)");
  EXPECT_EQ(Label->NumGlyphs(), Label->Glyph()->Width() / Label->Glyph()->Height());
  // Stored as the file's own bytes.
  std::ifstream in(discs, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Label->Glyph()->SaveToData(), bytes);

  // "(TBitmap)" commits the picture unchanged, while a file name given as text is refused and the
  // glyph is kept.
  Editor("Glyph")->SetValue("(TBitmap)");  // committed unchanged
  EXPECT_FALSE(Label->Glyph()->Empty());
  EXPECT_THROW(Editor("Glyph")->SetValue("bulb.bmp"), EPropertyError);
  EXPECT_FALSE(Label->Glyph()->Empty());
  // Lower case "(none)" is accepted. Emptying the glyph also sets NumGlyphs back to 1.
  Editor("Glyph")->SetValue("(none)");
  EXPECT_TRUE(Label->Glyph()->Empty());
  EXPECT_EQ(Label->NumGlyphs(), 1);

  // A cancelled file choice changes nothing, so the glyph stays empty.
  EditorDialogs().ChoosePictureFile = []() -> std::optional<std::string> { return std::nullopt; };
  Editor("Glyph")->Edit();
  EXPECT_TRUE(Label->Glyph()->Empty());
}

// Glyph2x is chosen and emptied as Glyph is, and leaves Glyph, its cells and
// the label's size alone.
TEST_F(PropertyEditorsTest, DoubleSizeGlyphLoadsAndEmptiesLikeGlyph) {
  const std::string bulb = KELHEAD_SOURCE_DIR "/demo/glyphs/bulb.bmp";
  const std::string discs = KELHEAD_SOURCE_DIR "/demo/glyphs/discs.bmp";
  EditorDialogs().ChoosePictureFile = [&]() -> std::optional<std::string> { return bulb; };
  Editor("Glyph")->Edit();
  const std::vector<std::uint8_t> glyph = Label->Glyph()->SaveToData();
  // The glyph's bytes, cell count and bounds are taken before Glyph2x is loaded, so the checks
  // below prove the second picture leaves all three alone.
  const int numGlyphs = Label->NumGlyphs();
  const TRect bounds = Label->BoundsRect();
  EditorDialogs().ChoosePictureFile = [&]() -> std::optional<std::string> { return discs; };
  Editor("Glyph2x")->Edit();
  ASSERT_FALSE(Label->Glyph2x()->Empty());
  EXPECT_EQ(Editor("Glyph2x")->GetValue(), "(TBitmap)");
  std::ifstream in(discs, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Label->Glyph2x()->SaveToData(), bytes);
  EXPECT_EQ(Label->Glyph()->SaveToData(), glyph);
  EXPECT_EQ(Label->NumGlyphs(), numGlyphs);
  EXPECT_EQ(Label->BoundsRect(), bounds);

  Editor("Glyph2x")->SetValue("(TBitmap)");  // committed unchanged
  EXPECT_FALSE(Label->Glyph2x()->Empty());
  Editor("Glyph2x")->SetValue("(None)");
  EXPECT_TRUE(Label->Glyph2x()->Empty());
  EXPECT_EQ(Label->Glyph()->SaveToData(), glyph);
}

// A picture of another format goes through the designer's reader and is
// stored as a 32-bit BMP that keeps its alpha channel: its opaque bottom-left
// pixel stays a pixel like any other, not the glyph's transparent colour.
TEST_F(PropertyEditorsTest, PictureOfAnotherFormatIsStoredWithItsAlpha) {
  const std::string png = testing::TempDir() + "glyph.png";
  std::ofstream(png, std::ios::binary) << "\x89PNG stands in for a picture";
  EditorDialogs().ChoosePictureFile = [&]() -> std::optional<std::string> { return png; };
  // Without a ReadPictureFile hook only BMP files are read, so this file is refused and the glyph
  // stays empty.
  EXPECT_THROW(Editor("Glyph")->Edit(), EPropertyError);  // no reader: BMP files only
  EXPECT_TRUE(Label->Glyph()->Empty());

  // The reader hook returns a 3 by 2 image. DecodeBmp must give back these six pixels exactly,
  // alpha bytes included.
  const std::vector<std::uint32_t> pixels = {0x00FF00FFu, 0x800000FFu, 0x7FFFFFFFu,
                                             0xFF00A000u, 0xFFFF00FFu, 0x00123456u};
  EditorDialogs().ReadPictureFile = [&](const std::string& path) {
    EXPECT_EQ(path, png);
    return TArgbImage{3, 2, pixels};
  };
  Editor("Glyph")->Edit();
  EXPECT_TRUE(Label->Glyph()->HasAlpha());
  const std::vector<std::uint8_t> stored = Label->Glyph()->SaveToData();
  ASSERT_GT(stored.size(), 30u);
  // In a BMP file, offset 28 is the low byte of the bits-per-pixel field.
  EXPECT_EQ(stored[28], 32) << "bits per pixel";
  const TBmpImage read = DecodeBmp(stored);
  EXPECT_TRUE(read.Alpha);
  EXPECT_EQ(read.Pixels, pixels);

  // An error thrown by the reader reaches the caller inside EPropertyError with its text kept, and
  // the stored glyph bytes stay as they were.
  EditorDialogs().ReadPictureFile = [](const std::string&) -> TArgbImage {
    throw std::runtime_error("glyph.png: unsupported image format");
  };
  const std::vector<std::uint8_t> before = Label->Glyph()->SaveToData();
  try {
    Editor("Glyph")->Edit();
    ADD_FAILURE() << "a picture that cannot be read was accepted";
  } catch (const EPropertyError& e) {
    EXPECT_NE(std::string(e.what()).find("unsupported image format"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Label->Glyph()->SaveToData(), before);
}

TEST_F(PropertyEditorsTest, PictureFileThatCannotBeReadChangesNothing) {
  EditorDialogs().ChoosePictureFile = []() -> std::optional<std::string> {
    return KELHEAD_SOURCE_DIR "/demo/glyphs/bulb.bmp";
  };
  Editor("Glyph")->Edit();
  const std::vector<std::uint8_t> loaded = Label->Glyph()->SaveToData();
  const int numGlyphs = Label->NumGlyphs();

  const std::string broken = testing::TempDir() + "broken.bmp";
  std::ofstream(broken, std::ios::binary) << "BM this is not a picture";
  // A pipe would block the open and a device never end: neither is read.
  const std::string pipe = testing::TempDir() + "picture.pipe";
  // The FIFO must be created for the test to run; it and the broken file are removed at the end.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The cases are a broken BMP, a missing file, a directory, a FIFO and an endless device. Each
  // must throw an error whose message starts with "Glyph: ", and must leave the glyph bytes and
  // NumGlyphs as they were after the first load.
  for (const std::string& path :
       {broken, testing::TempDir() + "missing.bmp", testing::TempDir(), pipe, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EditorDialogs().ChoosePictureFile = [path]() -> std::optional<std::string> { return path; };
    try {
      Editor("Glyph")->Edit();
      ADD_FAILURE() << "no error";
    } catch (const EPropertyError& e) {
      // rfind with start position 0 only matches at the front, so this is a starts-with test.
      EXPECT_EQ(std::string(e.what()).rfind("Glyph: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(Label->Glyph()->SaveToData(), loaded);
    EXPECT_EQ(Label->NumGlyphs(), numGlyphs);
  }
  std::remove(broken.c_str());
  std::remove(pipe.c_str());
}

TEST_F(PropertyEditorsTest, PictureThatWouldOverfillTheStoredFormIsPutBack) {
  // Two pictures of almost the largest stored value: each fits on its own,
  // together they take the form's text past its limit.
  const std::vector<std::uint8_t> big = EncodeBmp24(TBmpImage{2300, 2300, std::vector<std::uint32_t>(2300 * 2300)});
  ASSERT_LT(big.size(), MaxFormBinaryBytes);
  Form->SetName("Form1");
  auto* other = new TKelHeadLabel(Form.get());
  other->SetName("Other");
  other->SetParent(Form.get());
  TBitmap picture;
  picture.LoadFromData(big);
  other->SetGlyph(&picture);
  const std::string bigFile = testing::TempDir() + "big.bmp";
  std::ofstream(bigFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(big.data()), std::streamsize(big.size()));

  EditorDialogs().ChoosePictureFile = []() -> std::optional<std::string> {
    return KELHEAD_SOURCE_DIR "/demo/glyphs/bulb.bmp";
  };
  Editor("Glyph")->Edit();
  // A cell count the picture would not give checks that the refusal restores this exact value
  // rather than recomputing one from the picture.
  Label->SetNumGlyphs(3);  // not what the picture's shape would give
  const std::vector<std::uint8_t> kept = Label->Glyph()->SaveToData();

  EditorDialogs().ChoosePictureFile = [bigFile]() -> std::optional<std::string> { return bigFile; };
  try {
    Editor("Glyph")->Edit();
    ADD_FAILURE() << "no error";
  } catch (const EPropertyError& e) {
    EXPECT_NE(std::string(e.what()).find("could not be stored"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Label->Glyph()->SaveToData(), kept);
  EXPECT_EQ(Label->NumGlyphs(), 3);
  // The form still writes after the rollback, so the refused picture left nothing in the stored
  // form.
  EXPECT_NO_THROW(WriteComponent(Form.get()));
  std::remove(bigFile.c_str());
}

// Three registrations cover the same type name: class and property name, an ancestor class, and
// any class. Registration order does not decide, since "any" comes before the ancestor entry yet
// loses to it for the label. A plain TPersistent matches only the "any" entry.
TEST_F(PropertyEditorsTest, RegistryPrefersTheMostSpecificRegistration) {
  struct TMarked : TPropertyEditor {
    std::string Mark;
    TMarked(TPersistent* i, const TPropInfo& p, TComponent* r, std::string mark)
        : TPropertyEditor(i, p, r), Mark(std::move(mark)) {}
    std::string GetValue() override { return Mark; }
  };
  auto marker = [](std::string mark) {
    return [mark](TPersistent* i, const TPropInfo& p, TComponent* r) -> TPropertyEditorPtr {
      return std::make_unique<TMarked>(i, p, r, mark);
    };
  };
  RegisterPropertyEditor("TTestKind", "TKelHeadLabel", "Special", marker("class and name"));
  RegisterPropertyEditor("TTestKind", "", "", marker("any"));
  RegisterPropertyEditor("TTestKind", "TControl", "", marker("ancestor class"));
  TPropInfo special{.Name = "Special", .Type = TPropType::Integer, .TypeName = "TTestKind"};
  TPropInfo other{.Name = "Other", .Type = TPropType::Integer, .TypeName = "TTestKind"};
  TPersistent plain;
  EXPECT_EQ(CreatePropertyEditor(Label, special, Form.get())->GetValue(), "class and name");
  EXPECT_EQ(CreatePropertyEditor(Label, other, Form.get())->GetValue(), "ancestor class");
  EXPECT_EQ(CreatePropertyEditor(&plain, other, Form.get())->GetValue(), "any");
}

TEST_F(PropertyEditorsTest, AboutEditShowsTheInformationBoxAndChangesNothing) {
  std::vector<TRecordingDialogs::TShown> shown;
  // The recorder replaces the dialog service only for the Edit call, and the previous service is
  // put back right after it.
  auto previous = SetDialogService(std::make_unique<TRecordingDialogs>(&shown));
  Label->SetCaption("Unchanged");
  Editor("About")->Edit();
  SetDialogService(std::move(previous));

  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Caption, "TKelHeadLabel Version 3.0");
  EXPECT_EQ(shown[0].Flags & 0xF0, MB_ICONINFORMATION);
  const std::string& text = shown[0].Text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\r');
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line, '\r');) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(lines[2].empty());
  EXPECT_TRUE(lines[4].empty());
  for (int i : {0, 1, 3, 5, 6}) EXPECT_FALSE(lines[std::size_t(i)].empty()) << i;
  EXPECT_NE(text.find("TKelHeadLabel"), std::string::npos);
  EXPECT_NE(text.find("graphic component"), std::string::npos);
  EXPECT_EQ(Label->Caption(), "Unchanged");
  EXPECT_EQ(Editor("About")->GetValue(), "(About)");
}

}  // namespace
