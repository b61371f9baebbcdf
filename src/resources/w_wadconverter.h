// Rewrites a WAD made for another game of the engine's line into one for this
// game, in memory: the palette becomes the game's, flats and pictures are
// remapped to the nearest game colours, a few lumps are renamed or dropped,
// everything else is copied. The lump directory reads the result in place of
// the file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_stream.h"
#include "resources/w_wadreader.h"
#include "resources/w_wadwriter.h"

class TWADConverter {
 public:
  TWADConverter();
  TWADConverter(const TWADConverter&) = delete;
  TWADConverter& operator=(const TWADConverter&) = delete;
  virtual ~TWADConverter() = default;

  // Releases reader and writer.
  virtual void Clear();
  // The remap table from the source "PLAYPAL" onto the game palette; false
  // without one.
  virtual bool BuildRemap();

  // True when the file reads as an IWAD or PWAD with lumps and holds a lump
  // named "PLAYPAL". Quiet: a file that is no WAD is only not foreign.
  static bool IsForeignWAD(std::string_view path);
  // Converts the file and on success writes the result at the stream's position.
  static bool ConvertToStream(std::string_view path, TDStream& stream);

  // False for a missing file, a file that is no WAD, one without "PLAYPAL" or
  // one whose lumps can not be read.
  bool Convert(std::string_view path);

  const uint8_t* Remap() const { return remap_.data(); }
  TWadWriter* Writer() const { return writer_.get(); }

  // Every byte through the table.
  static void RemapFlat(std::vector<uint8_t>& lump, const uint8_t* remap);
  // The post pixels of a column-post picture through the table; PNG and BMP
  // data and lumps under 4 bytes stay as they are. False, with the lump left
  // unchanged, when a column offset or a post lies outside the lump.
  static bool RemapPicture(std::vector<uint8_t>& lump, const uint8_t* remap);

 private:
  // The namespace counters after the marker step of a lump (its name as
  // stored and upper-cased).
  void CountMarker(const std::string& stored, const std::string& name);
  bool InNamespace(int32_t space) const { return counters_[space] >= 1; }
  void WritePicture(const std::string& name, std::string_view outname, std::vector<uint8_t>& lump);

  std::unique_ptr<TWadReader> reader_;
  std::unique_ptr<TWadWriter> writer_;
  std::array<uint8_t, 256> remap_;
  std::array<int32_t, 6> counters_ = {};
};

// The converted WAD in a new memory stream, rewound; nil when the file is not
// converted. The lump directory's converter of foreign WADs.
std::shared_ptr<TDStream> W_ForeignWADMemoryStream(std::string_view path);
