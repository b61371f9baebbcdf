// Converts the game's data file into the lumps of an in-memory WAD: palettes,
// pictures, levels, fonts, sprites, music, sounds, texts and the alias lump.
// The lump order is part of the data (texture, flat and sprite numbers follow
// it, and every node of a network game must build the same directory), so the
// steps of Convert run in a fixed order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_stream.h"
#include "Base/m_stringlist.h"
#include "resources/tz_bitmaptable.h"
#include "resources/tz_datfile.h"
#include "resources/tz_palette.h"
#include "resources/w_wadwriter.h"

class TTarnoBitmap;

class TTarnoToWADConverter {
 public:
  TTarnoToWADConverter() = default;
  TTarnoToWADConverter(const TTarnoToWADConverter&) = delete;
  TTarnoToWADConverter& operator=(const TTarnoToWADConverter&) = delete;
  virtual ~TTarnoToWADConverter() = default;

  // Nothing when the file does not exist. Every count, offset and size of the
  // file is checked against its size: a broken file is a fatal error naming
  // the part that does not fit.
  void Convert(std::string_view filename);
  // Convert's start: frees earlier state and opens the file, without a step;
  // false when the file does not exist.
  bool Open(std::string_view filename);
  // The smaller WAD for map and picture editors: the palette and shade lumps
  // under the other game's names, textures, flats, sprites, music, sounds and
  // texts; no levels, fonts, screens or alias lump. False for a missing file
  // and, after a warning, for one that is no data file or whose directory
  // does not fit it.
  bool ConvertForEditing(std::string_view filename);

  // First entry of exactly that name (case-sensitive), or -1.
  int32_t FindResource(std::string_view name) const;
  // The whole resource; false with an empty block when there is none.
  bool ReadResource(std::string_view name, std::vector<uint8_t>& block);
  // Registers the resource's bytes as a file of the archive file system.
  bool AddResourceFileEntry(std::string_view resourcename, std::string_view entryname);
  // The records of a bitmap table resource; false with none when it is
  // missing. A table outside the file is fatal.
  bool ReadBitmapTable(std::string_view name, std::vector<tzbitmaprecord_t>& table);
  // Bytes at an absolute offset of the file; outside it is fatal, naming `what`.
  void ReadFileBytes(std::string_view caller, std::string_view what, int64_t offset, int64_t size,
                     std::vector<uint8_t>& block);
  // `size` bytes at a bitmap record's offset; a negative size or bytes
  // outside the file are fatal.
  void ReadBitmapBytes(std::string_view tablename, const tzbitmaprecord_t& record, int64_t size,
                       std::vector<uint8_t>& block);

  void SaveToStream(TDStream& stream);
  bool SaveToFile(std::string_view name);

  // The steps; each answers whether it produced its lumps.
  bool ReadHeader();
  bool ReadDirectory();
  bool ConvertPalette(std::string_view palettename, std::string_view shadename);
  bool ConvertTranslations();
  bool ConvertTextures(std::string_view pnamesname, std::string_view texturename);
  bool ConvertLevels();
  bool ConvertFlats();
  bool ConvertScreens();
  bool ConvertMenuPictures();
  bool ConvertSmallFont();
  bool ConvertBigFonts();
  bool ConvertDOSFonts();
  bool ConvertMenuTranslation();
  bool GenerateSprites();
  bool ConvertMusic();
  bool ConvertCockpit();
  bool ConvertSounds();
  bool ConvertMissionTexts();
  bool ConvertBriefings();
  bool ConvertEndTexts();
  bool WriteAliases();

  // Pictures of the three layouts (a transparent index of -1 keeps all colours).
  bool ConvertRawPicture(std::string_view resourcename, std::string_view lumpname, int32_t transparent,
                         bool keep254);
  bool ConvertPalettedPicture(std::string_view resourcename, std::string_view lumpname, bool keep254);
  bool ConvertPalettedPictureMasked(std::string_view resourcename, std::string_view lumpname, int32_t transparent);

  TWadWriter* Writer() const { return writer_.get(); }
  const TDStringList* Aliases() const { return aliases_.get(); }
  const uint8_t* Palette() const { return palette_; }
  const uint32_t* Colors32() const { return colors32_; }
  const datheader_t& Header() const { return header_; }
  const std::vector<datentry_t>& Directory() const { return directory_; }
  // Indexed by wall texture number, 0 the filler.
  const std::vector<uint8_t>& FlatUse() const { return flatuse_; }
  const std::vector<int32_t>& WallWidths() const { return widths_; }
  const std::vector<int32_t>& WallHeights() const { return heights_; }

 protected:
  // Why the file is no data file whose directory and resources fit it; "" when they do.
  std::string CheckDataFile();
  // A resource of at least `minimum` bytes; shorter is fatal, naming it.
  bool ReadResourceAtLeast(std::string_view name, int32_t minimum, std::vector<uint8_t>& block);
  // Copies a resource into a lump unchanged; with an alias line when asked.
  bool CopyResource(std::string_view resourcename, std::string_view lumpname, bool alias);
  void AddAlias(std::string_view lumpname, std::string_view resourcename);
  // Family[e][m] for every episode and mission into prefix e m, with aliases.
  bool CopyMissionFamily(std::string_view family, std::string_view lumpprefix);
  // A picture writer's result as a lump; an empty result means the resource
  // does not hold its picture, which is fatal.
  void WritePicture(std::string_view caller, std::string_view resourcename, std::string_view lumpname,
                    const std::vector<uint8_t>& patch);
  // An object bitmap drawn over 254; a size or column outside its data is fatal.
  void ReadObjectBitmap(const tzbitmaprecord_t& record, TTarnoBitmap& bitmap);

  std::unique_ptr<TWadWriter> writer_;
  std::unique_ptr<TFile> file_;
  std::string filename_;
  int32_t filesize_ = 0;
  datheader_t header_;
  std::vector<datentry_t> directory_;
  std::map<std::string, int32_t, std::less<>> firstentry_;
  uint8_t palette_[TZ_PALETTESIZE] = {};
  uint32_t colors32_[256] = {};
  uint8_t translation_[TZ_PALETTESIZE] = {};
  std::vector<uint8_t> flatuse_;
  std::vector<int32_t> widths_;
  std::vector<int32_t> heights_;
  std::unique_ptr<TDStringList> aliases_;
};

// How many times this process has coloured the built-in fonts' glyphs: their
// steps keep the lumps of the last palette and reuse them while it stays.
int32_t TZ_BuiltInFontConversions();

// Converts a data file into a WAD written at the stream's position.
void TZ_DATToWADStream(std::string_view filename, TDStream& stream);
// Converts a data file for editing into the WAD file outname; false (after a
// warning) when nothing was written.
bool TZ_DATToEditingWAD(std::string_view filename, std::string_view outname);
// The same into a new memory stream, the form the lump directory takes.
std::shared_ptr<TDStream> TZ_DATToWADMemoryStream(std::string_view filename);
