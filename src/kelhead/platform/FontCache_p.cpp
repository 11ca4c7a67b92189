#include <kelhead/platform/FontCache_p.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/core/Utf8.h>
#include <kelhead/platform/QtInterop.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace kelhead {

namespace {

constexpr std::size_t RememberedTextLength = 128;
constexpr std::size_t RememberedTexts = 512;
constexpr std::size_t RememberedFonts = 64;

// What a face's tables say that realising its fonts needs: its Windows
// line metrics (OS/2 usWinAscent and usWinDescent over head unitsPerEm) and
// the pixel sizes for which it carries bitmaps of its own (the strikes of its
// EBLC table: the glyphs its makers drew for exactly that size, with their
// whole-pixel advances). Read once per face, not per size.
struct TFaceTables {
  int UnitsPerEm = 0;
  int WinAscent = 0;
  int WinDescent = 0;
  std::set<int> StrikeSizes;
};

TFaceTables ReadFaceTables(const QRawFont& raw) {
  TFaceTables tables;
  if (!raw.isValid()) return tables;
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  if (os2.size() >= 78 && head.size() >= 20) {
    const auto* o = reinterpret_cast<const uchar*>(os2.constData());
    tables.UnitsPerEm = qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(head.constData()) + 18);
    tables.WinAscent = qFromBigEndian<quint16>(o + 74);
    tables.WinDescent = qFromBigEndian<quint16>(o + 76);
  }
  const QByteArray eblc = raw.fontTable("EBLC");
  if (eblc.size() < 8) return tables;
  const auto* t = reinterpret_cast<const uchar*>(eblc.constData());
  const quint32 strikes = qFromBigEndian<quint32>(t + 4);
  constexpr quint32 StrikeSize = 48, PpemYAt = 45;
  for (quint32 i = 0; i < strikes && 8 + (i + 1) * StrikeSize <= quint32(eblc.size()); ++i)
    tables.StrikeSizes.insert(t[8 + i * StrikeSize + PpemYAt]);
  return tables;
}

// The tables of the face a font resolves to, read from the first of its
// fonts realised.
const TFaceTables& FaceTablesOf(const QFont& font) {
  using TFaceKey = std::tuple<std::string, bool, bool>;
  static std::map<TFaceKey, TFaceTables> faces;
  TFaceKey face{font.family().toLower().toStdString(), font.bold(), font.italic()};
  auto it = faces.find(face);
  if (it == faces.end()) {
    if (faces.size() >= RememberedFonts) faces.clear();
    it = faces.emplace(std::move(face), ReadFaceTables(QRawFont::fromFont(font))).first;
  }
  return it->second;
}

// Ascent and descent from the face's Windows metrics scaled to the pixel size
// and rounded, whatever the font prefers for line spacing: layouts made with
// the classic text calls keep their heights.
TLineMetrics LineMetricsOf(const QFont& font, const QFontMetrics& fallback) {
  const TFaceTables& tables = FaceTablesOf(font);
  const double px = font.pixelSize();
  if (tables.UnitsPerEm > 0 && tables.WinAscent + tables.WinDescent > 0)
    return {int(std::lround(tables.WinAscent * px / tables.UnitsPerEm)),
            int(std::lround(tables.WinDescent * px / tables.UnitsPerEm))};
  return {fallback.ascent(), fallback.descent()};
}

// Ink of a sample text drawn anti-aliased in the font, at a size where the
// outlines show their weight.
long long SampleInk(QFont font) {
  font.setPixelSize(32);
  QImage image(200, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(4, 36), QStringLiteral("Hamburg"));
  painter.end();
  long long ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(line[x]);
  }
  return ink;
}

// Whether a bold font's outlines come out no heavier than the regular ones:
// a face may keep its weight only in its bitmaps.
bool BoldOutlinesAreLight(const QFont& outline) {
  if (!outline.bold()) return false;
  using TFamilyKey = std::pair<std::string, bool>;
  static std::map<TFamilyKey, bool> light;
  TFamilyKey family{outline.family().toLower().toStdString(), outline.italic()};
  auto it = light.find(family);
  if (it == light.end()) {
    if (light.size() >= RememberedFonts) light.clear();
    QFont regular = outline;
    regular.setBold(false);
    // A real bold face carries clearly more ink than its regular one.
    constexpr long long HeavierPercent = 115;
    it = light.emplace(std::move(family), SampleInk(outline) * 100 < SampleInk(regular) * HeavierPercent).first;
  }
  return it->second;
}

// The Qt font that draws and measures a font the way its face asks at that
// size. Where the face has its own bitmaps for the size, text is drawn from
// them and measured with their advances (whole pixels, as the classic text
// calls measure), not anti-aliased from the outlines with fractional design
// widths. Other sizes keep the outlines.
std::tuple<QFont, QFont, TFontDrawing> FaceFont(const TFont& font) {
  const QFont outline = ToQFont(font);
  QFont own = outline;
  own.setStyleStrategy(QFont::StyleStrategy(own.styleStrategy() | QFont::NoAntialias));
  own.setHintingPreference(QFont::PreferFullHinting);
  TFontDrawing drawing;
  drawing.FromStrikes = FaceTablesOf(own).StrikeSizes.count(outline.pixelSize()) > 0;
  return {drawing.FromStrikes ? own : outline, outline, drawing};
}

using TFontKey = std::tuple<std::string, int, TFontStyles>;

// Faces that layouts name and the system keeps outside the font path.
constexpr const char* LayoutFontFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

// Text in a script that needs shaping tables (Devanagari, say) is first
// offered to the requested face; when that face has no tables for the script
// the toolkit prints "OpenType support missing for ..., script N" and takes
// the next face that has them, which draws the text. That note, and nothing
// else, is dropped here; every other message reaches the previous handler.
QtMessageHandler PreviousHandler = nullptr;

bool IsScriptProbeNote(QtMsgType type, const QString& message) {
  static const QRegularExpression note(QStringLiteral(R"(^\s*OpenType support missing for ".*", script \d+$)"));
  return type == QtWarningMsg && note.match(message).hasMatch();
}

void FilterFontNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsScriptProbeNote(type, message)) return;
  if (PreviousHandler) PreviousHandler(type, context, message);
}

void QuietScriptProbeNotes() {
  static const bool installed = [] {
    PreviousHandler = qInstallMessageHandler(FilterFontNotes);
    return true;
  }();
  (void)installed;
}

}  // namespace

void RegisterLayoutFonts() {
  static const bool registered = [] {
    for (const char* path : LayoutFontFiles)
      if (std::filesystem::exists(path)) QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    QuietScriptProbeNotes();
    return true;
  }();
  (void)registered;
}

TRealFont::TRealFont(const QFont& font, const QFont& outline, const TFontDrawing& drawing)
    : FFont(font), FOutline(outline), FDrawing(drawing), FMetrics(font), FLine(LineMetricsOf(font, FMetrics)) {}

// What only drawing needs is found when first drawn: a font that only
// measures (as every header label's construction does) never loads its
// outline or samples its ink.

int TRealFont::LayoutAscent(bool outline) {
  if (!outline || !FDrawing.FromStrikes) return FMetrics.ascent();  // the same font
  if (!FOutlineAscent) FOutlineAscent = QFontMetrics(FOutline).ascent();
  return *FOutlineAscent;
}

bool TRealFont::Emboldens() {
  if (!FEmboldens) FEmboldens = BoldOutlinesAreLight(FOutline);
  return *FEmboldens;
}

const QRawFont& TRealFont::OwnFace() {
  if (!FOwnFace) FOwnFace = QRawFont::fromFont(FFont);
  return *FOwnFace;
}

int TRealFont::Width(std::string_view text) {
  // Long texts are measured in pieces and summed: with kerning off the
  // advances add up exactly, and the cost stays linear in the length. A piece
  // ends on a character boundary, never inside a UTF-8 sequence.
  constexpr std::size_t Piece = 1024;
  if (text.size() > Piece) {
    long long total = 0;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = Utf8Floor(text, std::min(text.size(), at + Piece));
      if (end <= at) end = std::min(text.size(), at + Piece);
      total += FMetrics.horizontalAdvance(ToQString(text.substr(at, end - at)));
      at = end;
    }
    return static_cast<int>(std::min<long long>(total, INT_MAX));
  }
  if (text.size() > RememberedTextLength) return FMetrics.horizontalAdvance(ToQString(text));
  const std::string key(text);
  if (auto it = FWidths.find(key); it != FWidths.end()) return it->second;
  if (FWidths.size() >= RememberedTexts) FWidths.clear();
  const int width = FMetrics.horizontalAdvance(ToQString(text));
  FWidths.emplace(key, width);
  return width;
}

namespace {

// The key a laid-out text is remembered by: the text itself, or behind a
// marker byte (one that cannot start UTF-8 text) telling the reading order
// and the font.
std::string LayoutKey(std::string_view text, bool rightToLeft, bool outline) {
  if (!rightToLeft && !outline) return std::string(text);
  return char(0xF8 | (rightToLeft ? 1 : 0) | (outline ? 2 : 0)) + std::string(text);
}

}  // namespace

const QStaticText& TRealFont::Layout(std::string_view text, bool rightToLeft, bool outline) {
  const QFont& font = outline ? FOutline : FFont;
  auto make = [&font, rightToLeft](std::string_view t) {
    QStaticText layout(ToQString(t));
    layout.setTextFormat(Qt::PlainText);
    if (rightToLeft) {
      QTextOption option;
      option.setTextDirection(Qt::RightToLeft);
      layout.setTextOption(option);
    }
    layout.prepare(QTransform(), font);
    return layout;
  };
  if (text.size() > RememberedTextLength) {
    FScratch = make(text);
    return FScratch;
  }
  const std::string key = LayoutKey(text, rightToLeft, outline);
  if (auto it = FLayouts.find(key); it != FLayouts.end()) return it->second;
  if (FLayouts.size() >= RememberedTexts) FLayouts.clear();
  return FLayouts.emplace(key, make(text)).first->second;
}

TGlyphLine TRealFont::LayOut(std::string_view text, bool rightToLeft, bool outline) {
  TGlyphLine out;
  QTextLayout layout(ToQString(text), outline ? FOutline : FFont);
  QTextOption option;
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return out;
  line.setPosition(QPointF(0, 0));
  out.Width = line.naturalTextWidth();
  const QPointF origin(line.naturalTextRect().left(), line.ascent());
  for (QGlyphRun run : layout.glyphRuns()) {
    QList<QPointF> positions = run.positions();
    for (QPointF& p : positions) p -= origin;
    run.setPositions(positions);
    out.Fallback = out.Fallback || !IsOwnRun(run);
    out.Runs.push_back(std::move(run));
  }
  return out;
}

const TGlyphLine& TRealFont::Glyphs(std::string_view text, bool rightToLeft, bool outline) {
  if (text.size() > RememberedTextLength) {
    FGlyphScratch = LayOut(text, rightToLeft, outline);
    return FGlyphScratch;
  }
  const std::string key = LayoutKey(text, rightToLeft, outline);
  if (auto it = FGlyphs.find(key); it != FGlyphs.end()) return it->second;
  if (FGlyphs.size() >= RememberedTexts) FGlyphs.clear();
  return FGlyphs.emplace(key, LayOut(text, rightToLeft, outline)).first->second;
}

bool TRealFont::IsOwnRun(const QGlyphRun& run) {
  // The outline and the bitmap font share their face.
  const QRawFont face = run.rawFont();
  return face.familyName() == OwnFace().familyName() && face.styleName() == OwnFace().styleName();
}

QRawFont TRealFont::Smoothed(const QRawFont& face) {
  if (!FDrawing.FromStrikes) return face;  // the outlines draw anti-aliased already
  const std::pair<QString, QString> key{face.familyName(), face.styleName()};
  if (auto it = FSmoothed.find(key); it != FSmoothed.end()) return it->second;
  if (FSmoothed.size() >= RememberedFonts) FSmoothed.clear();
  // The outline font's size, weight and slant, with the run's face.
  QFont smooth = FOutline;
  smooth.setFamily(face.familyName());
  QRawFont found = QRawFont::fromFont(smooth);
  if (found.styleName() != face.styleName()) {
    smooth.setStyleName(face.styleName());
    found = QRawFont::fromFont(smooth);
  }
  // Glyph numbers only carry over to the same face.
  if (!found.isValid() || found.familyName() != face.familyName() || found.styleName() != face.styleName())
    found = face;
  return FSmoothed.emplace(key, found).first->second;
}

std::pair<int, int> TRealFont::Span(std::string_view text, std::size_t from, std::size_t to, bool rightToLeft) {
  if (!rightToLeft) return {Width(text.substr(0, from)), Width(text.substr(0, to))};
  // In right-to-left order a character's place depends on the whole line: ask the layout.
  QTextLayout layout(ToQString(text), FFont);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return {0, 0};
  line.setPosition(QPointF(0, 0));
  const int start = int(ToQString(text.substr(0, from)).size());
  const int end = int(ToQString(text.substr(0, to)).size());
  const qreal a = line.cursorToX(start), b = line.cursorToX(end);
  const qreal left = std::min(a, b) - line.naturalTextRect().left();
  const qreal right = std::max(a, b) - line.naturalTextRect().left();
  return {int(std::lround(left)), int(std::lround(right))};
}

int TRealFont::UnderlineOffset() const { return std::max(1, FMetrics.underlinePos()); }
int TRealFont::UnderlineThickness() const { return std::max(1, FMetrics.lineWidth()); }

std::shared_ptr<TFontFace> QtRealizeFont(const TFont& font) {
  EnsureWindowSystem();  // fonts need the window system, even before Initialize
  QuietScriptProbeNotes();
  static std::map<TFontKey, std::shared_ptr<TRealFont>> cache;
  TFontKey key{font.Name(), font.Height(), font.Style()};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Canvases keep what they hold; dropping the table only forgets.
  if (cache.size() >= RememberedFonts) cache.clear();
  const auto [measuring, outline, drawing] = FaceFont(font);
  auto real = std::make_shared<TRealFont>(measuring, outline, drawing);
  cache.emplace(std::move(key), real);
  return real;
}

}  // namespace kelhead
