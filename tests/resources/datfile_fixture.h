// Game data files made by the project's own writer, converted, and the
// converted WAD taken apart lump by lump.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/m_stream.h"
#include "resources/tz_converter.h"
#include "resources/tz_datwriter.h"
#include "resources/w_wadreader.h"
#include "support/test_support.h"

// Turns what a TarnoDatWriter holds into a list of named lumps for tests to inspect. The writer is
// saved to a file in the fixture's temporary folder, that file is converted to a WAD stream, and
// the WAD's directory is walked to copy out each entry's name and bytes. The copies own their
// data, so they outlive the stream. Helpers beside that path build 6-bit palettes, filter or
// search the lumps, and turn a fatal error into text.
struct TConvertedLump {
  std::string name;
  std::vector<uint8_t> bytes;
  std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

// Exceptions other than TFatalError pass through to the caller.
inline std::string DatFatalText(const std::function<void()>& call) {
  try {
    call();
  } catch (const TFatalError& e) {
    return e.what();
  }
  return "(no fatal error)";
}

// A 6-bit palette whose entry i is (i/4, i/4, i/4) apart from the entries given.
inline std::vector<uint8_t> GreyPalette6(const std::vector<std::pair<int, std::vector<uint8_t>>>& entries = {}) {
  std::vector<uint8_t> palette(768);
  // Dividing by 3 gives the entry and by 4 its 6-bit grey: byte 767 is entry 255, value 63.
  for (int i = 0; i < 768; i++) palette[i] = static_cast<uint8_t>((i / 3) / 4);
  for (const auto& [index, rgb] : entries)
    for (int c = 0; c < 3; c++) palette[3 * index + c] = rgb[c];
  return palette;
}

// Every conversion writes the glyphs of the built-in fonts.
constexpr int32_t kBuiltInFontLumps = 3 * 96 + 4 * 96;
inline bool IsBuiltInFontLump(const std::string& name) {
  return name.starts_with("BIGF") || name.starts_with("DOSF") || name.starts_with("DOSS");
}

class TDatFileTest : public ::testing::Test {
 protected:
  TTempDir dir;

  std::string Save(const TarnoDatWriter& writer, const std::string& name = "TARNO.DAT") {
    const std::string path = dir.File(name);
    EXPECT_TRUE(writer.SaveToFile(path));
    return path;
  }

  static std::vector<TConvertedLump> Lumps(TDStream& wad) {
    wadinfo_t header;
    std::vector<filelump_t> directory;
    EXPECT_EQ(W_ReadWadDirectory(wad, "converted", header, directory), "");
    std::vector<TConvertedLump> lumps;
    for (const filelump_t& entry : directory) {
      TConvertedLump lump{char8tostring(entry.name), std::vector<uint8_t>(static_cast<size_t>(entry.size))};
      wad.Seek(entry.filepos, 0);
      // Zero-size entries keep their name with an empty vector; nothing is read for them.
      if (entry.size > 0) wad.Read(lump.bytes.data(), entry.size);
      lumps.push_back(std::move(lump));
    }
    return lumps;
  }

  std::vector<TConvertedLump> Convert(const TarnoDatWriter& writer) {
    const std::string path = Save(writer);
    std::shared_ptr<TDStream> wad = TZ_DATToWADMemoryStream(path);
    return Lumps(*wad);
  }

  // The lump names without the built-in fonts' glyphs.
  static std::vector<std::string> Names(const std::vector<TConvertedLump>& lumps) {
    std::vector<std::string> names;
    for (const TConvertedLump& lump : lumps)
      if (!IsBuiltInFontLump(lump.name)) names.push_back(lump.name);
    return names;
  }

  // Returns the first match as a pointer into lumps, so the vector must stay alive and unchanged
  // while it is used; null when no name matches.
  static const TConvertedLump* Find(const std::vector<TConvertedLump>& lumps, const std::string& name) {
    for (const TConvertedLump& lump : lumps)
      if (lump.name == name) return &lump;
    return nullptr;
  }
};
