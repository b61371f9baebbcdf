// The converter's font steps: the data's small font and the built-in large
// and fixed-pitch fonts coloured with the game palette. Glyph lumps are a
// prefix and the character code in three digits.
#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Base/m_numtext.h"
#include "resources/tz_bitmap.h"
#include "resources/tz_builtins.h"
#include "resources/tz_fontglyphs.h"
#include "resources/tz_converter.h"
#include "resources/tz_noise.h"
#include "resources/tz_patchwriter.h"

namespace {

// 8 bytes before the strip, then 369 columns of 6 rows: 8 + 369 * 6 = 2222.
constexpr int32_t kSmallFontSize = 2222;
constexpr int32_t kSmallFontStart = 8;
constexpr int32_t kSmallFontRows = 6;
constexpr int32_t kSmallFontColumns = 368;  // of 369; the last is read by "_" only
// A character's place in this string is its glyph number in the strip, so the order must match the
// data.
constexpr std::string_view kSmallFontOrder =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.?[]!:;\"`,-0123456789_";
constexpr std::string_view kSmallFontNoGlyph = "#%()*+/<=>";

// The asterisk stands twice; the first one is used, so glyph 79 never is.
constexpr std::string_view kBigFontOrder =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890`~!@#$%^&*()-_=+*/<>.,\\[]|;:'\"{}";
constexpr int32_t kBigGlyphHeight = 21;
constexpr int32_t kBigBlankWidth = 5;

constexpr int32_t kFirstCode = 33;
constexpr int32_t kLastCode = 128;

struct TFontColour {
  char letter;
  uint32_t red, green, blue;
};
constexpr TFontColour kBigColours[] = {{'A', 128, 0, 0}, {'B', 128, 128, 128}, {'C', 196, 124, 12}};
constexpr TFontColour kDOSColours[] = {{'A', 192, 28, 0}, {'B', 255, 255, 255}};

std::string GlyphName(std::string_view prefix, int32_t code) {
  return std::string(prefix) + IntToTextZeroPad(3, code);
}

using TGlyphLumps = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The lumps of one built-in font step for the palette they were coloured
// with: the atlases are built in, so the palette is the step's only input.
struct TGlyphCache {
  bool made = false;
  std::array<uint32_t, 256> palette{};
  TGlyphLumps lumps;
};

// Guards the glyph caches and the counter below, which all converters in the process share.
std::mutex glyphlock;
// Counts the times a font step really made its lumps; writing them from the cache leaves it alone.
int32_t glyphconversions = 0;

// Writes the step's lumps, making them with `make` only when the palette is
// not the one they were last made with.
template <class F>
void WriteGlyphs(TWadWriter& writer, TGlyphCache& cache, const uint32_t* colors32, F make) {
  // Held through the writing too, so no other thread can clear the lumps while they are being
  // added.
  const std::lock_guard<std::mutex> hold(glyphlock);
  if (!cache.made || !std::equal(cache.palette.begin(), cache.palette.end(), colors32)) {
    // Marked as not made until the palette is stored, so an exception in `make` can't leave half a
    // set to be taken as complete.
    cache.made = false;
    cache.lumps.clear();
    make(cache.lumps);
    std::copy_n(colors32, cache.palette.size(), cache.palette.begin());
    cache.made = true;
    glyphconversions++;
  }
  for (const auto& [name, bytes] : cache.lumps)
    writer.AddData(name, bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace

int32_t TZ_BuiltInFontConversions() {
  const std::lock_guard<std::mutex> hold(glyphlock);
  return glyphconversions;
}

bool TTarnoToWADConverter::ConvertSmallFont() {
  std::vector<uint8_t> block;
  // The size must match exactly, as the strip is addressed by fixed positions below.
  if (!ReadResource("SmallFont", block) || block.size() != static_cast<size_t>(kSmallFontSize)) return false;
  uint8_t* strip = block.data() + kSmallFontStart;
  for (int32_t i = 0; i < kSmallFontColumns * kSmallFontRows; i++)
    if (strip[i] == 0 || strip[i] == 1 || strip[i] == 6 || strip[i] == 28) strip[i] = TZ_TRANSPARENT;
  // The whole strip also goes out as one lump, after its background values have been made
  // transparent.
  const std::vector<uint8_t> whole = TZ_WritePatch(strip, kSmallFontColumns, kSmallFontRows, 0, 0, false);
  writer_->AddData("SMALLFNT", whole.data(), static_cast<int32_t>(whole.size()));

  // Only four of the five columns are copied, so the fifth keeps the transparent fill from below
  // as the gap between letters.
  constexpr int32_t glyphwidth = 5, copied = 4;
  uint8_t glyph[glyphwidth * kSmallFontRows];
  std::fill(std::begin(glyph), std::end(glyph), TZ_TRANSPARENT);
  // Code 128 is in neither string, so it ends up as a blank glyph.
  for (int32_t code = kFirstCode; code <= kLastCode; code++) {
    const size_t j = kSmallFontOrder.find(static_cast<char>(code));
    if (j != std::string_view::npos) {
      // Glyph j starts at strip column 5 j.
      std::copy_n(strip + glyphwidth * j * kSmallFontRows, copied * kSmallFontRows, glyph);
      // Has an effect on "_" only: as glyph 73 it reads columns 365 to 368, and the loop over the
      // strip stopped before column 368.
      TZ_ReplaceColor(glyph, glyphwidth, kSmallFontRows, TZ_TRANSPARENT, 0);
    } else if (kSmallFontNoGlyph.find(static_cast<char>(code)) != std::string_view::npos) {
      // These characters get no lump at all, while others missing from the strip, such as "$", get
      // a blank one.
      continue;
    } else {
      std::fill(std::begin(glyph), std::end(glyph), TZ_TRANSPARENT);
    }
    const std::vector<uint8_t> patch = TZ_WritePatch(glyph, glyphwidth, kSmallFontRows, 0, 0, false);
    writer_->AddData(GlyphName("FNTA", code), patch.data(), static_cast<int32_t>(patch.size()));
  }
  return true;
}

bool TTarnoToWADConverter::ConvertBigFonts() {
  // Static, so the lumps outlive this converter and serve the next one if its palette is the same.
  static TGlyphCache cache;
  WriteGlyphs(*writer_, cache, colors32_, [&](TGlyphLumps& lumps) {
    constexpr int32_t size = TZ_BIGFONTWIDTH * TZ_BIGFONTHEIGHT;
    // The noise depends on the atlas alone: computed once a run.
    static const std::vector<double> noise = [] {
      // Noise is worked out only for full-intensity pixels and stays 0 elsewhere. The row is the
      // first coordinate, the column the second.
      std::vector<double> values(size, 0.0);
      for (int32_t x = 0; x < TZ_BIGFONTWIDTH; x++)
        for (int32_t y = 0; y < TZ_BIGFONTHEIGHT; y++)
          if (TZ_BigFontAtlas[y + TZ_BIGFONTHEIGHT * x] == 255)
            values[y + TZ_BIGFONTHEIGHT * x] = TZ_PerlinNoise(y, x);
      return values;
    }();
    std::vector<uint8_t> coloured(size);
    std::vector<uint8_t> glyph(TZ_BIGFONTWIDTH * kBigGlyphHeight);
    for (const TFontColour& colour : kBigColours) {
      // The whole atlas is coloured once for each colour, and the glyphs are then cut from the
      // result.
      TZ_ColorAtlas(TZ_BigFontAtlas, size, colour.red, colour.green, colour.blue, colors32_, noise.data(),
                    coloured.data());
      const std::string prefix = std::string("BIGF") + colour.letter;
      for (int32_t code = kFirstCode; code <= kLastCode; code++) {
        const size_t position = kBigFontOrder.find(static_cast<char>(code));
        int32_t width = kBigBlankWidth;
        if (position == std::string_view::npos) {
          std::fill(glyph.begin(), glyph.end(), TZ_TRANSPARENT);
        } else {
          // Glyph numbers start at 1: "A" has c = 1 and covers rows 21 - 17 = 4 to 21 + 3 = 24,
          // which makes 21 rows. TZ_CopyRect takes bottom before top and right before left.
          const int32_t c = static_cast<int32_t>(position) + 1;
          TZ_CopyRect(coloured.data(), TZ_BIGFONTWIDTH, TZ_BIGFONTHEIGHT, kBigGlyphHeight * c + 3,
                      kBigGlyphHeight * c - 17, TZ_BIGFONTWIDTH - 1, 0, glyph.data());
          // The glyph is cut at the full 18 columns and narrowed afterwards. With column order the
          // first `width` columns are the start of the buffer, so nothing has to be moved.
          width = TZ_BigFontGlyphWidth(glyph.data());
        }
        lumps.emplace_back(GlyphName(prefix, code), TZ_WritePatch(glyph.data(), width, kBigGlyphHeight, 1, 4, false));
      }
    }
  });
  return true;
}

bool TTarnoToWADConverter::ConvertDOSFonts() {
  // Separate from the large font's cache, since each cache holds the lumps of one step.
  static TGlyphCache cache;
  WriteGlyphs(*writer_, cache, colors32_, [&](TGlyphLumps& lumps) {
    constexpr int32_t large = TZ_DOSFONTSIDE * TZ_DOSFONTSIDE, small = TZ_DOSSMALLFONTSIDE * TZ_DOSSMALLFONTSIDE;
    constexpr int32_t cell = 16, glyphside = 14, smallcell = 8;
    std::vector<uint8_t> coloured(large), colouredsmall(small);
    uint8_t glyph[glyphside * glyphside], smallglyph[smallcell * smallcell];
    for (const TFontColour& colour : kDOSColours) {
      TZ_ColorAtlas(TZ_DOSFontAtlas, large, colour.red, colour.green, colour.blue, colors32_, nullptr,
                    coloured.data());
      for (int32_t code = kFirstCode; code <= kLastCode; code++) {
        // Cells are indexed by the code itself: 65 has x = 16 * 1 = 16 and y = 16 * 4 = 64. The
        // copy drops one column on each side and the top two rows, leaving columns 17 to 30 and
        // rows 66 to 79, 14 x 14.
        const int32_t x = cell * (code % 16), y = cell * (code / 16);
        TZ_CopyRect(coloured.data(), TZ_DOSFONTSIDE, TZ_DOSFONTSIDE, y + 15, y + 2, x + 14, x + 1, glyph);
        lumps.emplace_back(GlyphName(std::string("DOSF") + colour.letter, code),
                           TZ_WritePatch(glyph, glyphside, glyphside, 1, 3, false));
      }
      TZ_ColorAtlas(TZ_DOSSmallFontAtlas, small, colour.red, colour.green, colour.blue, colors32_, nullptr,
                    colouredsmall.data());
      for (int32_t code = kFirstCode; code <= kLastCode; code++) {
        // Here cells are numbered from code 1, so 65 is cell 64, with x = 0 and y = 8 * 4 = 32.
        // The loops also turn the row order into the column order TZ_WritePatch is given for the
        // other glyphs.
        const int32_t x = smallcell * ((code - 1) % 16), y = smallcell * ((code - 1) / 16);
        // The small atlas is stored row by row.
        for (int32_t gx = 0; gx < smallcell; gx++)
          for (int32_t gy = 0; gy < smallcell; gy++)
            smallglyph[gy + smallcell * gx] = colouredsmall[TZ_DOSSMALLFONTSIDE * (y + gy) + x + gx];
        lumps.emplace_back(GlyphName(std::string("DOSS") + colour.letter, code),
                           TZ_WritePatch(smallglyph, smallcell, smallcell, 0, 0, false));
      }
    }
  });
  return true;
}
