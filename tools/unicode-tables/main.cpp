// Writes the Unicode character data the framework's text code needs, taken
// from the toolkit's tables at build time, as a C++ include file: the general
// categories that matter to grapheme clusters, and simple case folding.
// usage: kelhead-unicode-tables <output file>

#include <QChar>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;

// 0: other, 1: extends a cluster, 2: spacing mark, 3: control.
int ClassOf(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
      return 1;
    case QChar::Mark_SpacingCombining:
      return 2;
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
      return 3;
    default:
      return 0;
  }
}

std::string Hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%05X", unsigned(c));
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelhead-unicode-tables <output file>\n");
    return 2;
  }
  const std::string path = argv[1];
  const std::string temporary = path + ".partial";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out << "// Generated at build time by kelhead-unicode-tables from the toolkit's Unicode\n"
         "// data (version "
      << int(QChar::currentUnicodeVersion()) << " of its enumeration). Do not edit.\n\n";
  out << "// Code point ranges by cluster class: 1 extends, 2 spacing mark, 3 control.\n"
         "constexpr TClassRange ClassRanges[] = {\n";
  for (char32_t c = 0; c <= LastCodePoint;) {
    const int cls = ClassOf(c);
    char32_t end = c;
    while (end < LastCodePoint && ClassOf(end + 1) == cls) ++end;
    if (cls != 0) out << "    {" << Hex(c) << ", " << Hex(end) << ", " << cls << "},\n";
    c = end + 1;
  }
  out << "};\n\n// Simple case folding: every code point that folds to another.\n"
         "constexpr TFolding Foldings[] = {\n";
  for (char32_t c = 0; c <= LastCodePoint; ++c) {
    const char32_t folded = QChar::toCaseFolded(c);
    if (folded != c) out << "    {" << Hex(c) << ", " << Hex(folded) << "},\n";
  }
  out << "};\n";
  out.close();
  if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "kelhead-unicode-tables: cannot write %s\n", path.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
