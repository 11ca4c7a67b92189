#pragma once
// Pictures with an alpha channel, made into pictures with a transparent
// colour: a glyph is drawn leaving out one colour (by default its bottom-left
// pixel's), so the pixels that alpha leaves out take a colour that no opaque
// pixel has.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/BmpCodec.h"

// A picture read from a file of any format: 0xAARRGGBB pixels, top row first.
struct TArgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// The preferred key, magenta (0xRRGGBB): pictures rarely use it, and glyph
// painters have long used it as their transparent colour.
constexpr std::uint32_t PreferredTransparentKey = 0xFF00FF;

// A pixel whose alpha is below this is left out; any other is kept opaque,
// with its colour as stored (not blended with anything).
constexpr std::uint32_t AlphaOpaqueFrom = 128;

// A colour (0xRRGGBB) that no kept pixel of `argb` (0xAARRGGBB pixels) has:
// magenta when free, else the first free one counting down from magenta
// (0xFF00FE, 0xFF00FD, ...), wrapping round from black to white. Nothing when
// no pixel is left out. A picture has at most MaxBmpPixels = 2^24 pixels, so
// when one is left out, some colour is always free.
std::optional<std::uint32_t> ChooseTransparentKey(std::span<const std::uint32_t> argb);

// The picture with alpha removed: kept pixels opaque, left-out pixels in
// `key` (0xRRGGBB).
TBmpImage KeyOutAlpha(const TArgbImage& picture, std::uint32_t key);

// The picture as the bytes of a 24-bit BMP file, its left-out pixels in the
// key ChooseTransparentKey gives. Raises EBmpError for an empty or too large
// picture.
std::vector<std::uint8_t> EncodeWithTransparentKey(const TArgbImage& picture);
