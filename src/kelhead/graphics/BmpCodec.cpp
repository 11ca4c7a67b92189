#include <kelhead/graphics/BmpCodec.h>

#include <bit>
#include <string>

namespace kelhead {

namespace {

constexpr std::int64_t FileHeaderSize = 14;
constexpr std::int64_t CoreHeaderSize = 12;
constexpr std::int64_t InfoHeaderSize = 40;
// The smallest header that holds an alpha mask (after the three colour masks).
constexpr std::int64_t AlphaMaskHeaderSize = 56;
constexpr std::int64_t V5HeaderSize = 124;

// Compression codes of the info header.
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

[[noreturn]] void Fail(const std::string& message) { throw EBmpError(message); }

// Little-endian reads that refuse to step past the end of the file. All
// offsets are 64-bit so that sizes taken from the file cannot overflow.
class TByteReader {
 public:
  explicit TByteReader(std::span<const std::uint8_t> bytes) : Bytes(bytes) {}

  std::int64_t Size() const { return static_cast<std::int64_t>(Bytes.size()); }

  // Throws unless bytes [offset, offset + length) lie inside the file.
  void Require(std::int64_t offset, std::int64_t length, const char* what) const {
    const std::int64_t end = offset + length;
    if (offset < 0 || length < 0 || end > Size())
      Fail(std::string(what) + " cut short at byte " + std::to_string(Size()) + " (needs " + std::to_string(end) + ")");
  }

  std::uint8_t U8(std::int64_t offset) const { return Bytes[static_cast<std::size_t>(offset)]; }
  std::uint16_t U16(std::int64_t offset) const {
    return static_cast<std::uint16_t>(U8(offset) | (U8(offset + 1) << 8));
  }
  std::uint32_t U32(std::int64_t offset) const {
    return std::uint32_t(U16(offset)) | (std::uint32_t(U16(offset + 2)) << 16);
  }
  std::int32_t I32(std::int64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

 private:
  std::span<const std::uint8_t> Bytes;
};

// The facts needed to decode the pixel array, gathered from the headers.
struct TLayout {
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // always positive; TopDown carries the sign
  bool TopDown = false;
  int BitsPerPixel = 0;
  std::uint32_t Compression = BI_RGB;
  std::uint32_t Masks[3] = {0, 0, 0};  // red, green, blue for 16/32-bit
  std::uint32_t AlphaMask = 0;         // 0: no alpha channel
  std::vector<std::uint32_t> Palette;  // 0xFFRRGGBB entries for 1/4/8-bit
  std::int64_t DataOffset = 0;
};

// One colour channel described by a bit mask, scaled to 0..255.
struct TChannel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint32_t Max = 0;

  static bool Contiguous(std::uint32_t mask) {
    const std::uint32_t run = mask == 0 ? 0 : mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
  }

  static TChannel FromMask(std::uint32_t mask, const char* name) {
    if (!Contiguous(mask)) Fail(std::string(name) + " colour mask is not a contiguous run of bits");
    TChannel c;
    c.Mask = mask;
    if (mask == 0) return c;
    c.Shift = std::countr_zero(mask);
    c.Max = mask >> c.Shift;
    return c;
  }

  std::uint32_t Extract(std::uint32_t value) const {
    if (Max == 0) return 0;
    const std::uint64_t v = (value & Mask) >> Shift;
    return static_cast<std::uint32_t>((v * 255 + Max / 2) / Max);
  }
};

constexpr std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void CheckDimensions(std::int64_t width, std::int64_t height) {
  if (width > MaxBmpSide || height > MaxBmpSide)
    Fail("image of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels is too large (each side at most " + std::to_string(MaxBmpSide) + ")");
  if (width * height > MaxBmpPixels)
    Fail("image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large (at most " +
         std::to_string(MaxBmpPixels) + " pixels)");
}

void ReadPalette(const TByteReader& in, std::int64_t offset, std::int64_t count, int entrySize, TLayout& layout) {
  in.Require(offset, count * entrySize, "palette");
  layout.Palette.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t at = offset + i * entrySize;  // stored as blue, green, red[, reserved]
    layout.Palette.push_back(Opaque(in.U8(at + 2), in.U8(at + 1), in.U8(at)));
  }
}

TLayout ReadHeaders(const TByteReader& in) {
  if (in.Size() == 0) Fail("empty file: no bitmap header");
  in.Require(0, 2, "file header");
  if (in.U8(0) != 'B' || in.U8(1) != 'M') Fail("bad signature: a bitmap file starts with \"BM\"");
  in.Require(0, FileHeaderSize, "file header");
  in.Require(FileHeaderSize, 4, "bitmap header");

  TLayout layout;
  layout.DataOffset = in.U32(10);
  const std::int64_t headerSize = in.U32(FileHeaderSize);
  if (headerSize != CoreHeaderSize && headerSize < InfoHeaderSize)
    Fail("bitmap header too short or of unknown kind (" + std::to_string(headerSize) +
         " bytes; expected 12, or 40 and more)");
  in.Require(FileHeaderSize, headerSize, "bitmap header");

  const std::int64_t h = FileHeaderSize;
  const bool core = headerSize == CoreHeaderSize;
  std::int64_t planes = 0;
  std::int64_t clrUsed = 0;
  if (core) {
    layout.Width = in.U16(h + 4);
    layout.Height = in.U16(h + 6);
    planes = in.U16(h + 8);
    layout.BitsPerPixel = in.U16(h + 10);
  } else {
    layout.Width = in.I32(h + 4);
    const std::int64_t height = in.I32(h + 8);
    layout.TopDown = height < 0;
    layout.Height = height < 0 ? -height : height;
    planes = in.U16(h + 12);
    layout.BitsPerPixel = in.U16(h + 14);
    layout.Compression = in.U32(h + 16);
    clrUsed = in.U32(h + 32);
  }

  if (layout.Width <= 0) Fail("width must be positive (got " + std::to_string(layout.Width) + ")");
  if (layout.Height == 0) Fail("height must not be zero");
  CheckDimensions(layout.Width, layout.Height);
  if (planes != 1) Fail("plane count must be 1 (got " + std::to_string(planes) + ")");

  const int bpp = layout.BitsPerPixel;
  const bool supportedDepth = core ? (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24)
                                   : (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
  if (!supportedDepth) Fail("unsupported bit depth " + std::to_string(bpp));

  // Where the palette (or the masks that follow a 40-byte header) starts.
  std::int64_t afterHeader = h + headerSize;
  const std::uint32_t compression = layout.Compression;
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    const int runBits = compression == BI_RLE8 ? 8 : 4;
    if (bpp != runBits)
      Fail(std::string(compression == BI_RLE8 ? "RLE8" : "RLE4") + " compression needs " + std::to_string(runBits) +
           " bits per pixel (got " + std::to_string(bpp) + ")");
    if (layout.TopDown) Fail("run-length compressed bitmaps cannot be top-down");
  } else if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
    if (bpp != 16 && bpp != 32) Fail("colour masks need 16 or 32 bits per pixel (got " + std::to_string(bpp) + ")");
    std::int64_t maskOffset = h + InfoHeaderSize;
    bool alphaMask = headerSize >= AlphaMaskHeaderSize;
    if (headerSize == InfoHeaderSize) {
      alphaMask = compression == BI_ALPHABITFIELDS;
      const std::int64_t maskBytes = alphaMask ? 16 : 12;
      in.Require(maskOffset, maskBytes, "colour masks");
      afterHeader += maskBytes;
    } else {
      in.Require(maskOffset, 12, "colour masks");
    }
    for (int i = 0; i < 3; ++i) layout.Masks[i] = in.U32(maskOffset + 4 * i);
    // A mask that is not one run of bits gives no alpha: such files were
    // read as opaque before alpha was read at all, and still are.
    if (alphaMask && TChannel::Contiguous(in.U32(maskOffset + 12))) layout.AlphaMask = in.U32(maskOffset + 12);
  } else if (compression == BI_RGB) {
    if (bpp == 16) {
      layout.Masks[0] = 0x7C00;
      layout.Masks[1] = 0x03E0;
      layout.Masks[2] = 0x001F;
    } else if (bpp == 32) {
      layout.Masks[0] = 0x00FF0000;
      layout.Masks[1] = 0x0000FF00;
      layout.Masks[2] = 0x000000FF;
    }
  } else {
    Fail("unsupported compression type " + std::to_string(compression));
  }

  if (bpp <= 8) {
    const std::int64_t fullSize = std::int64_t(1) << bpp;
    const std::int64_t count = clrUsed == 0 ? fullSize : clrUsed;
    if (count > fullSize)
      Fail("palette of " + std::to_string(count) + " colours is too large for " + std::to_string(bpp) +
           " bits per pixel");
    ReadPalette(in, afterHeader, count, core ? 3 : 4, layout);
  }

  if (layout.DataOffset >= in.Size())
    Fail("data offset " + std::to_string(layout.DataOffset) + " outside the file (size " + std::to_string(in.Size()) +
         ")");
  if (layout.DataOffset < h + headerSize)
    Fail("data offset " + std::to_string(layout.DataOffset) + " points into the bitmap header (which ends at byte " +
         std::to_string(h + headerSize) + ")");
  return layout;
}

std::int64_t RowStride(std::int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// Run-length compressed 4- and 8-bit pixels. The data is a sequence of
// two-byte codes, starting at the bottom-left pixel:
//
//   n c        n > 0: n pixels of index c (4-bit: the high and low nibble
//              of c take turns)
//   0 0        end of line: go to the start of the line above
//   0 1        end of bitmap
//   0 2 dx dy  delta: move dx right and dy up
//   0 n ...    n >= 3: n literal indices (bytes, or nibbles high first),
//              padded to an even number of bytes
//
// Pixels that no code writes (skipped by a delta, or left by an early end of
// line or of bitmap) take palette index 0. A run that would leave its line,
// anything drawn above the last line and data that stops before the picture
// is complete are errors naming the byte where the code starts.
TBmpImage DecodeRunLengths(const TByteReader& in, const TLayout& layout) {
  const bool four = layout.Compression == BI_RLE4;
  const std::int64_t width = layout.Width;
  const std::int64_t height = layout.Height;
  const std::int64_t paletteSize = static_cast<std::int64_t>(layout.Palette.size());

  TBmpImage image;
  image.Width = static_cast<int>(width);
  image.Height = static_cast<int>(height);
  image.Pixels.assign(static_cast<std::size_t>(width * height), layout.Palette.front());

  std::int64_t x = 0;
  std::int64_t line = 0;  // counted from the bottom
  std::int64_t at = layout.DataOffset;
  const auto where = [&](std::int64_t code) {
    return " at byte " + std::to_string(code) + " (line " + std::to_string(line) + " from the bottom, column " +
           std::to_string(x) + ")";
  };
  // Checks that `count` more pixels fit in the current line.
  const auto claim = [&](std::int64_t count, std::int64_t code) {
    if (line >= height) Fail("run of " + std::to_string(count) + " pixels past the last line" + where(code));
    if (x + count > width)
      Fail("run of " + std::to_string(count) + " pixels passes the end of the line (width " + std::to_string(width) +
           ")" + where(code));
  };
  const auto put = [&](std::int64_t index) {
    if (index >= paletteSize)
      Fail("palette index " + std::to_string(index) + " outside the palette of " + std::to_string(paletteSize) +
           " colours at pixel (" + std::to_string(x) + ", " + std::to_string(height - 1 - line) + ")");
    image.Pixels[static_cast<std::size_t>((height - 1 - line) * width + x)] =
        layout.Palette[static_cast<std::size_t>(index)];
    ++x;
  };

  for (;;) {
    if (at + 2 > in.Size()) {
      // A writer may leave out the end-of-bitmap mark after the last line.
      if (at == in.Size() && line >= height) break;
      Fail("run-length data ends early" + where(at) + ": no end-of-bitmap mark");
    }
    const std::int64_t code = at;
    const std::int64_t first = in.U8(at);
    const std::int64_t second = in.U8(at + 1);
    at += 2;
    if (first > 0) {
      claim(first, code);
      for (std::int64_t i = 0; i < first; ++i) put(four ? ((i % 2 == 0) ? second >> 4 : second & 0x0F) : second);
    } else if (second == 0) {
      x = 0;
      ++line;
    } else if (second == 1) {
      break;
    } else if (second == 2) {
      if (at + 2 > in.Size()) Fail("delta cut short" + where(code));
      const std::int64_t dx = in.U8(at);
      const std::int64_t dy = in.U8(at + 1);
      at += 2;
      if (x + dx > width)
        Fail("delta of " + std::to_string(dx) + " pixels passes the end of the line (width " + std::to_string(width) +
             ")" + where(code));
      if (line + dy >= height) Fail("delta of " + std::to_string(dy) + " lines moves past the last line" + where(code));
      x += dx;
      line += dy;
    } else {
      const std::int64_t count = second;
      const std::int64_t bytes = four ? (count + 1) / 2 : count;
      const std::int64_t padded = bytes + bytes % 2;
      claim(count, code);
      if (at + padded > in.Size()) Fail("literal run of " + std::to_string(count) + " pixels cut short" + where(code));
      for (std::int64_t i = 0; i < count; ++i) {
        if (four) {
          const std::int64_t b = in.U8(at + i / 2);
          put(i % 2 == 0 ? b >> 4 : b & 0x0F);
        } else {
          put(in.U8(at + i));
        }
      }
      at += padded;
    }
  }
  return image;
}

TBmpImage DecodePixels(const TByteReader& in, const TLayout& layout) {
  const int bpp = layout.BitsPerPixel;
  const std::int64_t stride = RowStride(layout.Width, bpp);
  in.Require(layout.DataOffset, stride * layout.Height, "bitmap data");

  TBmpImage image;
  image.Width = static_cast<int>(layout.Width);
  image.Height = static_cast<int>(layout.Height);
  image.Pixels.resize(static_cast<std::size_t>(layout.Width * layout.Height));

  const TChannel red = TChannel::FromMask(layout.Masks[0], "red");
  const TChannel green = TChannel::FromMask(layout.Masks[1], "green");
  const TChannel blue = TChannel::FromMask(layout.Masks[2], "blue");
  const TChannel alpha = TChannel::FromMask(layout.AlphaMask, "alpha");
  std::uint32_t anyAlpha = 0;  // the alpha values ORed together
  const std::int64_t paletteSize = static_cast<std::int64_t>(layout.Palette.size());

  for (std::int64_t row = 0; row < layout.Height; ++row) {
    const std::int64_t y = layout.TopDown ? row : layout.Height - 1 - row;
    const std::int64_t rowStart = layout.DataOffset + row * stride;
    std::uint32_t* out = image.Pixels.data() + y * layout.Width;
    for (std::int64_t x = 0; x < layout.Width; ++x) {
      if (bpp <= 8) {
        // Pixels are packed from the most significant bit of each byte.
        const std::int64_t bit = x * bpp;
        const int shift = 8 - bpp - static_cast<int>(bit % 8);
        const std::int64_t index = (in.U8(rowStart + bit / 8) >> shift) & ((1 << bpp) - 1);
        if (index >= paletteSize)
          Fail("palette index " + std::to_string(index) + " outside the palette of " + std::to_string(paletteSize) +
               " colours at pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        out[x] = layout.Palette[static_cast<std::size_t>(index)];
      } else if (bpp == 24) {
        const std::int64_t at = rowStart + x * 3;
        out[x] = Opaque(in.U8(at + 2), in.U8(at + 1), in.U8(at));
      } else {
        const std::uint32_t value = bpp == 16 ? in.U16(rowStart + x * 2) : in.U32(rowStart + x * 4);
        const std::uint32_t a = layout.AlphaMask ? alpha.Extract(value) : 0xFF;
        anyAlpha |= a;
        out[x] = (Opaque(red.Extract(value), green.Extract(value), blue.Extract(value)) & 0xFFFFFFu) | (a << 24);
      }
    }
  }
  if (layout.AlphaMask == 0) return image;
  image.Alpha = anyAlpha != 0;
  if (!image.Alpha)
    for (std::uint32_t& pixel : image.Pixels) pixel |= 0xFF000000u;
  return image;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace

TBmpImage DecodeBmp(std::span<const std::uint8_t> file) {
  const TByteReader in(file);
  const TLayout layout = ReadHeaders(in);
  if (layout.Compression == BI_RLE8 || layout.Compression == BI_RLE4) return DecodeRunLengths(in, layout);
  return DecodePixels(in, layout);
}

namespace {

// An uncompressed bottom-up file of 24 or 32 bits per pixel; the 32-bit one
// has a version 5 header with the masks of the pixels' ARGB layout.
std::vector<std::uint8_t> Encode(const TBmpImage& image, int bitsPerPixel) {
  const std::int64_t width = image.Width;
  const std::int64_t height = image.Height;
  if (width <= 0 || height <= 0)
    Fail("cannot encode an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  CheckDimensions(width, height);
  if (static_cast<std::int64_t>(image.Pixels.size()) != width * height)
    Fail("image has " + std::to_string(image.Pixels.size()) + " pixels, expected " + std::to_string(width * height));

  const bool withAlpha = bitsPerPixel == 32;
  const std::int64_t headerSize = withAlpha ? V5HeaderSize : InfoHeaderSize;
  const std::int64_t stride = RowStride(width, bitsPerPixel);
  const std::int64_t dataOffset = FileHeaderSize + headerSize;
  const std::int64_t dataSize = stride * height;
  const std::uint32_t pixelsPerMetre = 2835;  // 72 dots per inch

  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(dataOffset + dataSize));
  out.push_back('B');
  out.push_back('M');
  PutU32(out, static_cast<std::uint32_t>(dataOffset + dataSize));
  PutU32(out, 0);  // reserved
  PutU32(out, static_cast<std::uint32_t>(dataOffset));
  PutU32(out, static_cast<std::uint32_t>(headerSize));
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));  // positive: bottom row first
  PutU16(out, 1);                                   // planes
  PutU16(out, static_cast<std::uint32_t>(bitsPerPixel));
  PutU32(out, withAlpha ? BI_BITFIELDS : BI_RGB);
  PutU32(out, static_cast<std::uint32_t>(dataSize));
  PutU32(out, pixelsPerMetre);
  PutU32(out, pixelsPerMetre);
  PutU32(out, 0);  // colours used
  PutU32(out, 0);  // important colours
  if (withAlpha) {
    for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) PutU32(out, mask);
    PutU32(out, 0x73524742);               // colour space: 'sRGB'
    out.insert(out.end(), 36 + 3 * 4, 0);  // end points and gamma, unused with sRGB
    PutU32(out, 4);                        // rendering intent: LCS_GM_IMAGES
    PutU32(out, 0);                        // profile data
    PutU32(out, 0);                        // profile size
    PutU32(out, 0);                        // reserved
  }

  for (std::int64_t y = height - 1; y >= 0; --y) {
    const std::uint32_t* row = image.Pixels.data() + y * width;
    for (std::int64_t x = 0; x < width; ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x]));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
      if (withAlpha) out.push_back(static_cast<std::uint8_t>(row[x] >> 24));
    }
    for (std::int64_t pad = width * (bitsPerPixel / 8); pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const TBmpImage& image) { return Encode(image, 24); }

std::vector<std::uint8_t> EncodeBmp32(const TBmpImage& image) { return Encode(image, 32); }

}  // namespace kelhead
