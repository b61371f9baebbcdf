/*
 * Turns a game data file into a WAD, held in a writer until it is saved to a stream or a file.
 * Open resets the state of the last run, then the header and the directory are read, and after
 * that the steps look up resources by name and add lumps to the shared writer. A missing resource
 * is normally skipped, while a damaged one ends in I_Error. Many steps also add "lump=resource"
 * lines to a common alias list, which the full conversion writes last. The editing conversion
 * checks the file beforehand, so that a broken directory gives a warning instead, and runs fewer
 * steps under other lump names.
 */
#include "resources/tz_converter.h"

#include <cstdint>

#include "Base/i_error.h"
#include "Base/m_files.h"
#include "Base/m_numtext.h"
#include "resources/pak_manager.h"
#include "resources/tz_level.h"
#include "resources/tz_soundnames.h"

namespace {

// "Name[e][m]" for episode 1-3 and mission 1-9, no leading zeros.
std::string MissionName(std::string_view family, int32_t episode, int32_t mission) {
  return std::string(family) + "[" + IntToText(episode) + "][" + IntToText(mission) + "]";
}

// Digits(2, 7) gives "27", the ending of lump names such as MNTEXT27.
std::string Digits(int32_t episode, int32_t mission) { return IntToText(episode) + IntToText(mission); }

// The sum is taken in 64 bits, as two large 32-bit values could wrap round and appear to fit. An
// entry may end exactly at the end of the file.
bool InsideFile(const datentry_t& entry, int32_t filesize) {
  return entry.offset >= 0 && entry.size >= 0 &&
         static_cast<int64_t>(entry.offset) + entry.size <= static_cast<int64_t>(filesize);
}

}  // namespace

// Prepares the converter for one data file. If the file does not exist it returns false and leaves
// the previous state untouched; otherwise it drops everything collected earlier, so that one
// object can convert several files in turn.
bool TTarnoToWADConverter::Open(std::string_view filename) {
  if (!IsFile(filename)) return false;
  writer_.reset();
  file_.reset();
  directory_.clear();
  firstentry_.clear();
  flatuse_.clear();
  widths_.clear();
  heights_.clear();
  aliases_.reset();

  filename_ = filename;
  file_ = std::make_unique<TFile>(filename_, 1);
  // Unlike a missing file, one that exists but cannot be opened is fatal, for the editing
  // conversion as well.
  if (file_->IOResult() != 0) I_Error("TTarnoToWADConverter.Convert(): couldn't open %s\r\n", filename_);
  filesize_ = file_->Size();
  writer_ = std::make_unique<TWadWriter>();
  aliases_ = std::make_unique<TDStringList>();
  return true;
}

// Runs the full conversion. A missing file makes it return without a message, leaving the writer
// as it was.
void TTarnoToWADConverter::Convert(std::string_view filename) {
  if (!Open(filename)) return;
  // The header gives the position of the directory, and the directory gives each later step its
  // resources, so these two come first and in this order.
  ReadHeader();
  ReadDirectory();
  ConvertPalette("PALETTE", "SHADES");
  ConvertTranslations();
  // Must come before ConvertLevels, which hands on the flatuse_ table filled here.
  ConvertTextures("PNAMES0", "TEXTURE0");
  ConvertLevels();
  ConvertFlats();
  ConvertScreens();
  ConvertMenuPictures();
  ConvertSmallFont();
  ConvertBigFonts();
  ConvertDOSFonts();
  ConvertMenuTranslation();
  GenerateSprites();
  ConvertMusic();
  ConvertCockpit();
  ConvertSounds();
  ConvertMissionTexts();
  ConvertBriefings();
  ConvertEndTexts();
  // Has to be last, since the steps above add to the list until they are done.
  WriteAliases();
}

// Returns an empty string for a usable file and otherwise the reason as text. It makes the checks
// that are fatal in ReadHeader, ReadDirectory and ReadResource, but without ending the program,
// and it keeps none of what it reads.
std::string TTarnoToWADConverter::CheckDataFile() {
  uint8_t bytes[TZ_DATHEADERSIZE];
  file_->Seek(0, 0);
  // The size is tested first, so a short file is never read into the header.
  if (filesize_ < TZ_DATHEADERSIZE || file_->Read(bytes, TZ_DATHEADERSIZE) != TZ_DATHEADERSIZE)
    return FormatText("%s is too short for a data file header", filename_);
  const datheader_t header = TZ_ParseDatHeader(bytes);
  if (std::string_view(header.magic, TZ_DATMAGICSIZE) != std::string_view(TZ_DATMAGIC, TZ_DATMAGICSIZE))
    return FormatText("%s is no game data file", filename_);
  // Widened to 64 bits before the multiplication below, which could overflow in 32 bits with a
  // large count from the file.
  const int64_t count = header.numentries, offset = header.diroffset;
  if (count < 0 || offset < 0 || offset + count * TZ_DATENTRYSIZE > filesize_)
    return FormatText("the directory of %s (%d entries at %d) lies outside the file", filename_, header.numentries,
                      header.diroffset);
  std::vector<uint8_t> raw(static_cast<size_t>(count * TZ_DATENTRYSIZE));
  file_->Seek(header.diroffset, 0);
  // An empty directory is valid and needs no read.
  if (!raw.empty() && file_->Read(raw.data(), static_cast<int32_t>(raw.size())) != static_cast<int32_t>(raw.size()))
    return FormatText("couldn't read the directory of %s", filename_);
  // Looks at all entries, including later ones with a repeated name that no lookup would return.
  for (int64_t i = 0; i < count; i++) {
    const datentry_t entry = TZ_ParseDatEntry(raw.data() + i * TZ_DATENTRYSIZE);
    if (!InsideFile(entry, filesize_))
      return FormatText("resource %s (%d bytes at %d) lies outside %s", entry.name, entry.size, entry.offset,
                        filename_);
  }
  return "";
}

// Makes a smaller WAD with palette, textures, flats, sprites, music, sounds and texts, but no
// levels or screens. It returns false if the file is missing or fails the check. The steps still
// collect aliases, but no alias lump is written.
bool TTarnoToWADConverter::ConvertForEditing(std::string_view filename) {
  if (!Open(filename)) return false;
  // Called from the console: a broken file is reported, not fatal.
  const std::string reason = CheckDataFile();
  // Stops before ReadHeader and ReadDirectory, whose own checks would end the program.
  if (!reason.empty()) {
    I_Warning("TTarnoToWADConverter.ConvertForEditing(): %s\r\n", reason);
    return false;
  }
  ReadHeader();
  ReadDirectory();
  // PLAYPAL, COLORMAP, PNAMES and TEXTURE1 are the standard Doom lump names; the full conversion
  // uses names of its own for the same data.
  ConvertPalette("PLAYPAL", "COLORMAP");
  ConvertTextures("PNAMES", "TEXTURE1");
  ConvertFlats();
  GenerateSprites();
  ConvertMusic();
  ConvertSounds();
  ConvertMissionTexts();
  ConvertBriefings();
  ConvertEndTexts();
  return true;
}

// Keeps the header in header_ for ReadDirectory. Too short a file is fatal, while a different
// magic only makes the result false.
bool TTarnoToWADConverter::ReadHeader() {
  uint8_t bytes[TZ_DATHEADERSIZE];
  file_->Seek(0, 0);
  if (filesize_ < TZ_DATHEADERSIZE || file_->Read(bytes, TZ_DATHEADERSIZE) != TZ_DATHEADERSIZE)
    I_Error("TTarnoToWADConverter.ReadHeader(): %s is too short for a data file header\r\n", filename_);
  header_ = TZ_ParseDatHeader(bytes);
  // Both views are given the length, so the whole magic is compared even if it contains a zero
  // byte.
  return std::string_view(header_.magic, TZ_DATMAGICSIZE) == std::string_view(TZ_DATMAGIC, TZ_DATMAGICSIZE);
}

// Fills directory_ and the name index firstentry_ from the position in header_, so ReadHeader must
// have run. Both have to be empty at the start, which Open takes care of, because entries are
// appended and the index stores their positions.
bool TTarnoToWADConverter::ReadDirectory() {
  const int64_t count = header_.numentries, offset = header_.diroffset;
  if (count < 0 || offset < 0 || offset + count * TZ_DATENTRYSIZE > filesize_)
    I_Error("TTarnoToWADConverter.ReadDirectory(): the directory of %s (%d entries at %d) lies outside the file\r\n",
            filename_, header_.numentries, header_.diroffset);
  std::vector<uint8_t> bytes(static_cast<size_t>(count * TZ_DATENTRYSIZE));
  file_->Seek(header_.diroffset, 0);
  if (file_->Read(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size()))
    I_Error("TTarnoToWADConverter.ReadDirectory(): couldn't read the directory of %s\r\n", filename_);
  directory_.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; i++) {
    directory_.push_back(TZ_ParseDatEntry(bytes.data() + static_cast<size_t>(i) * TZ_DATENTRYSIZE));
    // The first of several entries with one name is the one used.
    firstentry_.emplace(directory_.back().name, i);
  }
  return true;
}

// Returns the position in directory_, or -1 if no entry has the name.
int32_t TTarnoToWADConverter::FindResource(std::string_view name) const {
  const auto it = firstentry_.find(name);
  return it == firstentry_.end() ? -1 : it->second;
}

// Returns false with an empty block when the resource does not exist; a range outside the file or
// a failed read is fatal. Callers can reuse one buffer for many resources, as it is cleared and
// resized on each call.
bool TTarnoToWADConverter::ReadResource(std::string_view name, std::vector<uint8_t>& block) {
  block.clear();
  const int32_t index = FindResource(name);
  if (index < 0) return false;
  const datentry_t& entry = directory_[index];
  if (!InsideFile(entry, filesize_))
    I_Error("TTarnoToWADConverter.ReadResource(): resource %s (%d bytes at %d) lies outside %s\r\n", name,
            entry.size, entry.offset, filename_);
  block.resize(static_cast<size_t>(entry.size));
  file_->Seek(entry.offset, 0);
  // A resource of zero bytes counts as found: the result is true and the block is empty.
  if (entry.size > 0 && file_->Read(block.data(), entry.size) != entry.size)
    I_Error("TTarnoToWADConverter.ReadResource(): couldn't read resource %s of %s\r\n", name, filename_);
  return true;
}

// After a true result the caller may read the first `minimum` bytes without further tests. A
// missing resource only returns false, but one that is too short is fatal.
bool TTarnoToWADConverter::ReadResourceAtLeast(std::string_view name, int32_t minimum,
                                               std::vector<uint8_t>& block) {
  if (!ReadResource(name, block)) return false;
  if (static_cast<int64_t>(block.size()) < minimum)
    I_Error("TTarnoToWADConverter.ReadResource(): resource %s has %d bytes, fewer than %d\r\n", name,
            static_cast<int32_t>(block.size()), minimum);
  return true;
}

// Nothing is read or added to the WAD here: the entry refers to the offset and size within the
// data file itself, so it is the original bytes that are found under the new name.
bool TTarnoToWADConverter::AddResourceFileEntry(std::string_view resourcename, std::string_view entryname) {
  const int32_t index = FindResource(resourcename);
  if (index < 0) return false;
  const datentry_t& entry = directory_[index];
  if (!InsideFile(entry, filesize_))
    I_Error("TTarnoToWADConverter.AddResourceFileEntry(): resource %s (%d bytes at %d) lies outside %s\r\n",
            resourcename, entry.size, entry.offset, filename_);
  PAK_AddEntry(entry.offset, entry.size, entryname, filename_);
  return true;
}

// Also works before any conversion: it then saves a new writer to which no lump has been added.
void TTarnoToWADConverter::SaveToStream(TDStream& stream) {
  if (!writer_) writer_ = std::make_unique<TWadWriter>();
  // A memory stream grown write by write copies itself once per lump.
  if (auto* memory = dynamic_cast<TDMemoryStream*>(&stream)) {
    const int32_t start = memory->Position();
    const int64_t end = start + writer_->SavedSize();
    // Grows the stream once to its final size: at position 100 with 5000 bytes to save it becomes
    // 5100. A stream that is already large enough is not cut, and an end beyond the 32-bit range
    // skips this step.
    if (end > memory->Size() && end <= INT32_MAX) {
      memory->SetSize(static_cast<int32_t>(end));
      // Writing has to begin at the old position, wherever the resize left it.
      memory->Seek(start, 0);
    }
  }
  writer_->SaveToStream(stream);
}

bool TTarnoToWADConverter::SaveToFile(std::string_view name) {
  if (!writer_) writer_ = std::make_unique<TWadWriter>();
  return writer_->SaveToFile(name);
}

// Adds a line such as "TITLEPIC=MainTitle". The list exists only after Open.
void TTarnoToWADConverter::AddAlias(std::string_view lumpname, std::string_view resourcename) {
  aliases_->Add(std::string(lumpname) + "=" + std::string(resourcename));
}

// Copies the bytes unchanged into a lump. The alias is added only after the lump, so a missing
// resource leaves no line behind.
bool TTarnoToWADConverter::CopyResource(std::string_view resourcename, std::string_view lumpname, bool alias) {
  std::vector<uint8_t> block;
  if (!ReadResource(resourcename, block)) return false;
  writer_->AddData(lumpname, block.data(), static_cast<int32_t>(block.size()));
  if (alias) AddAlias(lumpname, resourcename);
  return true;
}

// Missing missions are skipped, and the rest are still tried. ConvertTextures must have filled
// flatuse_ by now.
bool TTarnoToWADConverter::ConvertLevels() {
  bool any = false;
  std::vector<uint8_t> block;
  for (int32_t episode = 1; episode <= 3; episode++)
    for (int32_t mission = 1; mission <= 9; mission++) {
      if (!ReadResource(MissionName("WorldData", episode, mission), block)) continue;
      const std::string map = "E" + IntToText(episode) + "M" + IntToText(mission);
      any |= TZ_ConvertLevel(map, block.data(), static_cast<int32_t>(block.size()), *writer_, true, flatuse_);
    }
  return any;
}

bool TTarnoToWADConverter::ConvertMusic() {
  // Without the intro no module is written at all.
  if (!CopyResource("IntroMusic", "D_INTRO", false)) return false;
  // Here a missing mission module is simply left out, and the result stays true.
  for (int32_t episode = 1; episode <= 3; episode++)
    for (int32_t mission = 1; mission <= 9; mission++)
      CopyResource(MissionName("MusicModule", episode, mission),
                   "D_E" + IntToText(episode) + "M" + IntToText(mission), false);
  return true;
}

// Besides copying the sounds, it builds the SNDINFO text that ties a sound name to its lump, and
// writes it only if at least one sound was found.
bool TTarnoToWADConverter::ConvertSounds() {
  TDStringList sndinfo;
  sndinfo.Add("// Tarno Sounds");
  sndinfo.Add("");
  bool any = false;
  for (int32_t i = 0; i < TZ_NUMSOUNDS; i++) {
    // The number is the place in the sound table, not a running count: entry 7 is DS_00007 even if
    // earlier sounds are missing.
    const std::string lump = "DS_" + IntToTextZeroPad(5, i);
    if (!CopyResource(TZ_SoundResourceNames[i], lump, true)) continue;
    sndinfo.Add(std::string("tarno/") + TZ_SoundResourceNames[i] + " " + lump);
    any = true;
  }
  if (any) writer_->AddString("SNDINFO", sndinfo.GetTextStr());
  return any;
}

// Copies one text per mission, so that MissionText[2][7] becomes MNTEXT27. With two digits to
// come, the prefix can have six characters at most to fit a lump name.
bool TTarnoToWADConverter::CopyMissionFamily(std::string_view family, std::string_view lumpprefix) {
  bool any = false;
  for (int32_t episode = 1; episode <= 3; episode++)
    for (int32_t mission = 1; mission <= 9; mission++)
      any |= CopyResource(MissionName(family, episode, mission), std::string(lumpprefix) + Digits(episode, mission),
                          true);
  return any;
}

bool TTarnoToWADConverter::ConvertMissionTexts() { return CopyMissionFamily("MissionText", "MNTEXT"); }

bool TTarnoToWADConverter::ConvertBriefings() { return CopyMissionFamily("MissionBrief", "BRIEF_"); }

// EndEpisode2Text becomes C2TEXT; the resource name has no brackets here, unlike the mission
// families.
bool TTarnoToWADConverter::ConvertEndTexts() {
  bool any = false;
  for (int32_t episode = 1; episode <= 3; episode++)
    any |= CopyResource("EndEpisode" + IntToText(episode) + "Text", "C" + IntToText(episode) + "TEXT", true);
  return any;
}

// Writes the collected lines as the lump TARNOINF, or nothing if there are none.
bool TTarnoToWADConverter::WriteAliases() {
  if (aliases_->Count() == 0) return false;
  writer_->AddString("TARNOINF", aliases_->GetTextStr());
  return true;
}

// If the file does not exist, Convert does nothing and the stream receives a WAD without lumps.
void TZ_DATToWADStream(std::string_view filename, TDStream& stream) {
  TTarnoToWADConverter converter;
  converter.Convert(filename);
  converter.SaveToStream(stream);
}

// The output is written only after a successful conversion, so a rejected data file leaves an
// existing output file as it was.
bool TZ_DATToEditingWAD(std::string_view filename, std::string_view outname) {
  if (!IsFile(filename)) {
    I_Warning("TZ_DATToEditingWAD(): File %s does not exist\r\n", filename);
    return false;
  }
  TTarnoToWADConverter converter;
  return converter.ConvertForEditing(filename) && converter.SaveToFile(outname);
}

std::shared_ptr<TDStream> TZ_DATToWADMemoryStream(std::string_view filename) {
  auto stream = std::make_shared<TDMemoryStream>();
  TZ_DATToWADStream(filename, *stream);
  // Saving leaves the position at the end; the caller gets the stream ready to be read from the
  // start.
  stream->Seek(0, 0);
  return stream;
}
