/*
 * Fills the shared EditorDialogs() table with Qt dialogs, each callback capturing parent. A
 * cancelled colour or file dialog yields nullopt. A cancelled font dialog returns false and leaves
 * the font untouched. Picture bytes are read through ReadImageFile.
 */
#include "QtEditorDialogs.h"

#include <kelhead/design/PropertyEditors.h>
#include <kelhead/graphics/Font.h>
#include <kelhead/platform/ImageFile.h>
#include <kelhead/platform/QtInterop.h>

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QImageReader>
#include <QStringList>

namespace kelhead {

namespace {

// Red goes in the low byte, green in the next and blue in the third, with the top byte zero.
// Example: QColor(0x12,0x34,0x56) gives 0x563412.
TColor FromQColor(const QColor& c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// "*.bmp *.png ..." for every format the toolkit reads.
QString PictureFilePatterns() {
  // *.bmp comes first and duplicates are skipped, so a reader that also lists bmp does not add it
  // twice. Formats are lowercased before the check.
  QStringList patterns{QStringLiteral("*.bmp")};
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    if (!patterns.contains(pattern)) patterns << pattern;
  }
  return patterns.join(QLatin1Char(' '));
}

}  // namespace

void InstallQtEditorDialogs(QWidget* parent) {
  EditorDialogs().ChooseColor = [parent](TColor current) -> std::optional<TColor> {
    const QColor chosen = QColorDialog::getColor(ToQColor(current), parent, QStringLiteral("Colour"));
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
  };
  EditorDialogs().ChooseFont = [parent](TFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToQFont(font), parent, QStringLiteral("Font"));
    if (!ok) return false;
    font.SetName(FromQString(chosen.family()));
    // pointSize is -1 for a font sized in pixels, and such a choice keeps the old size.
    if (chosen.pointSize() > 0) font.SetSize(chosen.pointSize());
    // The style is rebuilt from the four flags alone and replaces the old style entirely.
    TFontStyles style = 0;
    if (chosen.bold()) style |= FontStyleBit(fsBold);
    if (chosen.italic()) style |= FontStyleBit(fsItalic);
    if (chosen.underline()) style |= FontStyleBit(fsUnderline);
    if (chosen.strikeOut()) style |= FontStyleBit(fsStrikeOut);
    font.SetStyle(style);
    return true;
  };
  EditorDialogs().ChoosePictureFile = [parent]() -> std::optional<std::string> {
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Load picture"), QString(),
        QStringLiteral("Pictures (") + PictureFilePatterns() + QStringLiteral(");;Bitmaps (*.bmp);;All files (*)"));
    if (path.isEmpty()) return std::nullopt;
    return PathFromQString(path);
  };
  EditorDialogs().ReadPictureFile = ReadImageFile;
}

}  // namespace kelhead
