/*
 * Converts a foreign WAD in memory, one lump at a time from a reader to a writer. The source
 * palette yields a table from each source colour index to a game colour index; then each lump is
 * replaced, renamed, dropped, remapped or copied, chosen first by its name and then by the marker
 * pair it lies in. The remap table must exist before the first lump is handled, and the marker
 * counters depend on the lumps being visited in file order.
 */
#include "resources/w_wadconverter.h"

#include <string>

#include "Base/i_error.h"
#include "Base/m_files.h"
#include "Base/m_strings.h"
#include "resources/m_lebytes.h"
#include "resources/t_colors.h"
#include "resources/t_patch.h"
#include "resources/tz_palette.h"
#include "resources/v_nearestcolor.h"
#include "resources/w_wad.h"

namespace {

// These index counters_ and must equal the numbers W_MarkerNamespace returns, not the WNS_ bit
// values.
constexpr int32_t NS_FLATS = 1;
constexpr int32_t NS_SPRITES = 2;
constexpr int32_t NS_PATCHES = 3;

// Pictures of the other game's screens and status bar, remapped wherever they lie.
constexpr std::string_view kPictures[] = {"HELP1",   "HELP2",   "TITLEPIC", "STKEYS0", "STKEYS1", "STKEYS2",
                                          "STKEYS3", "STKEYS4", "STKEYS5",  "STDISK",  "STCDROM", "BRDR_TL",
                                          "BRDR_T",  "BRDR_TR", "BRDR_L",   "BRDR_R",  "BRDR_BL", "BRDR_B",
                                          "BRDR_BR"};

bool IsListedPicture(std::string_view name) {
  for (std::string_view picture : kPictures)
    if (picture == name) return true;
  return false;
}

bool IsDemo(std::string_view name) { return name == "DEMO1" || name == "DEMO2" || name == "DEMO3" || name == "DEMO4"; }

// Names are matched the way the lump directory will see them.
std::string LumpName(const name8_t& stored) {
  name8_t name = stored;
  UpperName8InPlace(name);
  return char8tostring(name);
}

}  // namespace

// Starts as the identity table, so remapping changes nothing until BuildRemap has run.
TWADConverter::TWADConverter() {
  for (int32_t i = 0; i < 256; i++) remap_[i] = static_cast<uint8_t>(i);
}

void TWADConverter::Clear() {
  reader_.reset();
  writer_.reset();
}

bool TWADConverter::IsForeignWAD(std::string_view path) {
  if (!IsFile(path)) return false;
  TFile file(path, 1);
  if (file.IOResult() != 0) return false;
  wadinfo_t header;
  std::vector<filelump_t> directory;
  // The cheap header tests come first, so a file that is no WAD is turned away before its
  // directory is read.
  if (!W_ReadWadHeader(file, header) || !W_IsWadIdentification(header, false) || header.numlumps <= 0) return false;
  if (!W_ReadWadDirectory(file, path, header, directory).empty()) return false;
  for (const filelump_t& lump : directory)
    if (LumpName(lump.name) == "PLAYPAL") return true;
  return false;
}

bool TWADConverter::BuildRemap() {
  if (!reader_) return false;
  int32_t index = -1;
  // The loop runs to the end, so the last of several palettes wins. Names are upper-cased here
  // because EntryNumber compares the stored bytes and would miss a lower-case entry.
  for (int32_t i = 0; i < reader_->NumEntries(); i++)
    if (UpperCaseAscii(reader_->EntryName(i)) == "PLAYPAL") index = i;
  std::vector<uint8_t> source;
  if (index < 0 || !reader_->ReadEntry(index, source)) return false;
  if (source.size() < TZ_PALETTESIZE) {
    I_Warning("TWADConverter.BuildRemap(): PLAYPAL of %s has %d bytes, the missing colours are black\r\n",
              reader_->FileName(), static_cast<int32_t>(source.size()));
    // The loop below reads up to byte 3 * 255 + 2 = 767, so a short palette must be padded first.
    // In a longer lump only the first 256 colours count.
    source.resize(TZ_PALETTESIZE, 0);
  }
  uint32_t game[256];
  for (int32_t i = 0; i < 256; i++)
    game[i] = T_PackRGB(TZ_GamePalette[3 * i], TZ_GamePalette[3 * i + 1], TZ_GamePalette[3 * i + 2]);
  // 254 is the converted pictures' transparent colour.
  for (int32_t i = 0; i < 256; i++) {
    const uint32_t colour = T_PackRGB(source[3 * i], source[3 * i + 1], source[3 * i + 2]);
    remap_[i] = static_cast<uint8_t>(V_NearestColorIndexExcept(game, colour, 0, 255, 254));
  }
  return true;
}

void TWADConverter::RemapFlat(std::vector<uint8_t>& lump, const uint8_t* remap) {
  for (uint8_t& b : lump) b = remap[b];
}

bool TWADConverter::RemapPicture(std::vector<uint8_t>& lump, const uint8_t* remap) {
  const int64_t size = static_cast<int64_t>(lump.size());
  // Also guards the signature tests below, which read up to byte 3.
  if (size < 4) return true;
  if (lump[1] == 'P' && lump[2] == 'N' && lump[3] == 'G') return true;
  if (lump[0] == 'B' && lump[1] == 'M') return true;
  // The width is taken as signed 16-bit, so stored bytes FF FF give -1 and are refused below.
  const int32_t width = static_cast<int16_t>(GetLE16(lump.data()));
  if (width == 0) return true;
  // The table of column offsets, 4 bytes per column, must fit: a width of 64 needs 256 bytes after
  // the header.
  if (width < 0 || PATCH_HEADERSIZE + 4 * static_cast<int64_t>(width) > size) return false;
  // The pixel bytes are marked first and changed only when every column fits;
  // columns that share their posts are remapped once.
  std::vector<uint8_t> pixel(lump.size(), 0);
  for (int32_t column = 0; column < width; column++) {
    // Kept in 64 bits so that adding a post's length can not overflow before the bounds tests.
    int64_t pos = GetLE32(lump.data() + PATCH_HEADERSIZE + 4 * column);
    while (true) {
      if (pos < 0 || pos >= size) return false;
      if (lump[pos] == PATCH_POSTEND) break;
      if (pos + 1 >= size) return false;
      const int32_t length = lump[pos + 1];
      if (pos + 3 + length > size) return false;
      // The pixels start 3 bytes into the post: one at 100 with length 5 has them at 103..107, and
      // the next post is looked for at 105 + PATCH_POSTEXTRA.
      for (int64_t i = pos + 3; i < pos + 3 + length; i++) pixel[i] = 1;
      pos += length + PATCH_POSTEXTRA;
    }
  }
  // Going byte by byte over the marks matters, since a second pass of a shared pixel through the
  // table would give a wrong colour.
  for (size_t i = 0; i < lump.size(); i++)
    if (pixel[i]) lump[i] = remap[lump[i]];
  return true;
}

// Keeps one depth per namespace, so pairs may nest: start, start, end leaves the counter at 1 and
// the namespace still open.
void TWADConverter::CountMarker(const std::string& stored, const std::string& name) {
  bool start = false;
  const int32_t space = W_MarkerNamespace(UpperName8(name), start);
  if (space == 0) return;
  if (start) {
    counters_[space]++;
    return;
  }
  if (--counters_[space] < 0) {
    I_Warning("TWADConverter.Convert(): Lump indicators misplaced, lump #%s (%s)\r\n", stored, name);
    // A stray end marker must not keep the next pair closed.
    counters_[space] = 0;
  }
}

// The lump is written in either case: RemapPicture leaves it untouched when it fails, so the
// warning's "copied unchanged" holds.
void TWADConverter::WritePicture(const std::string& name, std::string_view outname, std::vector<uint8_t>& lump) {
  if (!RemapPicture(lump, remap_.data()))
    I_Warning("TWADConverter.Convert(): picture %s of %s has columns outside the lump, copied unchanged\r\n", name,
              reader_->FileName());
  writer_->AddData(outname, lump.data(), static_cast<int32_t>(lump.size()));
}

// On success reader and writer stay alive for Writer() until Clear or the next conversion; on
// failure after the file was found both are released.
bool TWADConverter::Convert(std::string_view path) {
  if (!IsFile(path)) return false;
  Clear();
  reader_ = std::make_unique<TWadReader>();
  reader_->OpenWadFile(path);
  // Also catches a failed OpenWadFile, which returns nothing but leaves no entries and so no
  // palette to find.
  if (!BuildRemap()) {
    Clear();
    return false;
  }
  writer_ = std::make_unique<TWadWriter>();
  // A marker pair left open by an earlier file must not carry over into this one.
  counters_ = {};
  std::vector<uint8_t> lump;
  for (int32_t i = 0; i < reader_->NumEntries(); i++) {
    const std::string name = UpperCaseAscii(reader_->EntryName(i));
    if (!reader_->ReadEntry(i, lump)) {
      I_Warning("TWADConverter.Convert(): couldn't read lump #%d (%s) of %s\r\n", i, name, reader_->FileName());
      Clear();
      return false;
    }
    if (name == "PLAYPAL") {
      // Remapped pixels are indices into the game's palette, so the source palette can not be
      // kept.
      writer_->AddData("PLAYPAL", TZ_GamePalette, TZ_PALETTESIZE);
    } else if (name == "ENKURN") {
      writer_->AddData("ENDTARNO", lump.data(), static_cast<int32_t>(lump.size()));
    } else if (IsDemo(name)) {
      continue;
    } else if (name == "M_KURN") {
      WritePicture(name, "M_TARNO", lump);
    } else if (IsListedPicture(name)) {
      WritePicture(name, name, lump);
    } else {
      // The marker is counted before the namespace tests, so a start marker already counts as
      // inside its pair and the outermost end marker as outside. Lumps taken by the branches above
      // never reach this step.
      CountMarker(reader_->EntryName(i), name);
      // Flats win when a flat pair and a picture pair are open together; lumps in voxel or hires
      // pairs alone are copied as they are.
      if (InNamespace(NS_FLATS)) {
        RemapFlat(lump, remap_.data());
        writer_->AddData(name, lump.data(), static_cast<int32_t>(lump.size()));
      } else if (InNamespace(NS_SPRITES) || InNamespace(NS_PATCHES)) {
        WritePicture(name, name, lump);
      } else {
        writer_->AddData(name, lump.data(), static_cast<int32_t>(lump.size()));
      }
    }
  }
  return true;
}

// Nothing is written to the stream unless the whole conversion succeeded.
bool TWADConverter::ConvertToStream(std::string_view path, TDStream& stream) {
  TWADConverter converter;
  if (!converter.Convert(path)) return false;
  converter.Writer()->SaveToStream(stream);
  return true;
}

std::shared_ptr<TDStream> W_ForeignWADMemoryStream(std::string_view path) {
  auto stream = std::make_shared<TDMemoryStream>();
  if (!TWADConverter::ConvertToStream(path, *stream)) return nullptr;
  // Saving leaves the stream at the end of the WAD.
  stream->Seek(0, 0);
  return stream;
}
