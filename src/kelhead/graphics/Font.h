#pragma once
// TFont: typeface, size, style, colour and character set of text. Height in
// pixels (negative: character height), Size in points at 96 pixels per inch.

#include <kelhead/core/Persistent.h>
#include <kelhead/core/Types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kelhead {

constexpr int ScreenPixelsPerInch = 96;
constexpr std::uint8_t DEFAULT_CHARSET = 1;

class TFont : public TPersistent {
 public:
  TFont();

  const std::string& Name() const { return FName; }
  void SetName(const std::string& name);
  int Height() const { return FHeight; }
  void SetHeight(int height);
  int Size() const;
  void SetSize(int points);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  std::uint8_t Charset() const { return FCharset; }
  void SetCharset(std::uint8_t charset);

  // Copies every attribute; raises OnChange once if anything differed.
  void Assign(const TFont& source);
  bool SameAs(const TFont& other) const;

  // Bumped on every change, so a canvas can cache what it derives from it.
  std::uint64_t Version() const { return FVersion; }

  std::function<void(TFont*)> OnChange;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  void Changed();

  std::string FName = "Tahoma";
  int FHeight = -11;
  TFontStyles FStyle = 0;
  TColor FColor = clWindowText;
  std::uint8_t FCharset = DEFAULT_CHARSET;
  std::uint64_t FVersion = 0;
};

}  // namespace kelhead
