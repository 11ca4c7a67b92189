/*
 * Builds a form's stored text as nested object ... end blocks: the form, then per row a full-width
 * row panel holding ten side-by-side panels, each filled by AppendControl. The serial counter runs
 * across every panel and row, so each control's name is unique in the form.
 */
#include "LargeForm.h"

namespace kelhead {

namespace {

constexpr int PerRow = 1000;  // a row panel, ten panels and their 989 controls
constexpr int PanelsPerRow = 10;

// One control of a panel, at cell i of an 11 x 9 grid.
void AppendControl(std::string& text, int i, int serial) {
  const std::string id = std::to_string(serial);
  // For example, cell 14 sits at Left 14 % 11 * 9 = 27 and Top 14 / 11 * 6 + 6 = 12.
  const std::string at =
      "        Left = " + std::to_string(i % 11 * 9) + "\n        Top = " + std::to_string(i / 11 * 6 + 6) + "\n";
  // Cells 0 to 2 are top-aligned titles; after them every cell divisible by 3 is a plain label and
  // the other two of each three are fixed header labels.
  if (i < 3) {
    text += "      object Head" + id + ": TKelHeadLabel\n" + at +
            "        Width = 100\n        Height = 15\n        Align = alTop\n        Caption = 'Title " + id +
            "'\n        Gradient.StartColor = clNavy\n        OnClick = HeadClick\n      end\n";
  } else if (i % 3 != 0) {
    text += "      object Head" + id + ": TKelHeadLabel\n" + at +
            "        Width = 22\n        Height = 9\n        AutoBounds = False\n        Caption = 'H" + id +
            "'\n        Anchors = [akLeft, akTop, akRight]\n      end\n";
  } else {
    text += "      object Label" + id + ": TLabel\n" + at +
            "        Width = 20\n        Height = 13\n        Caption = 'L" + id + "'\n      end\n";
  }
}

}  // namespace

// components is a multiple of 1,000: that many rows of 1,000 x 60 pixels.
std::string LargeFormText(int components) {
  // Integer division drops any remainder: 2,500 gives two rows, 2,000 components.
  const int rows = components / PerRow;
  std::string text;
  // About 160 bytes of text per component, reserved up front to avoid regrowing the string.
  text.reserve(std::size_t(components) * 160);
  text += "object Large: TForm\n  ClientHeight = " + std::to_string(rows * 60) +
          "\n  ClientWidth = 1000\n  Scaled = False\n";
  int serial = 0;
  for (int r = 0; r < rows; ++r) {
    text += "  object Row" + std::to_string(r) + ": TPanel\n    Left = 0\n    Top = " + std::to_string(r * 60) +
            "\n    Width = 1000\n    Height = 60\n    BevelOuter = bvNone\n";
    for (int p = 0; p < PanelsPerRow; ++p) {
      // Panels are numbered across rows: row 1's first panel is Panel10.
      text += "    object Panel" + std::to_string(r * PanelsPerRow + p) +
              ": TPanel\n      Left = " + std::to_string(p * 100) +
              "\n      Top = 0\n      Width = 100\n      Height = 60\n";
      // 1 + 10 panels + 98 + 9 x 99 controls = 1,000 components a row.
      const int controls = p == 0 ? 98 : 99;
      // The pre-increment starts names at 1.
      for (int i = 0; i < controls; ++i) AppendControl(text, i, ++serial);
      text += "    end\n";
    }
    text += "  end\n";
  }
  text += "end\n";
  return text;
}

}  // namespace kelhead
