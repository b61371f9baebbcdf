/*
 * Loads a sound's samples into zone memory and records their format on first use. CacheSFX tries
 * an external file if those are enabled, then falls back to the WAD lump, which may be compressed,
 * RIFF or raw. A sound's data pointer doubles as the sign that it is loaded, and the format table
 * is indexed by the same sound number.
 */
#include "sound/i_sfxdata.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"
#include "sound/i_sndconvert.h"
#include "sound/i_sound.h"

namespace {

constexpr int32_t RAWHEADERSIZE = 8;
// The rate is stored low byte first: 11 2B (hex) is 11025.
constexpr int32_t RAWRATEOFFSET = 2;

std::vector<sfxformat_t> formats;

bool StartsWith(const std::vector<uint8_t>& bytes, const char* id) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), id, 4) == 0;
}

// The bytes' samples into the sound's own zone block.
void KeepSamples(sfxinfo_t& sfx, const std::vector<uint8_t>& bytes, int32_t offset, int32_t length) {
  // The allocation sets sfx.data through the pointer it is given. It is made for length 0 too,
  // which marks the sound as loaded.
  Z_Malloc(length, ZONE_SOUND, &sfx.data);
  if (length > 0) std::memcpy(sfx.data, bytes.data() + offset, static_cast<size_t>(length));
}

bool LoadExternal(sfxinfo_t& sfx, sfxformat_t& format) {
  // Files on disk go by lower-case names.
  const std::string name = LowerCaseAscii(sfx.name);
  std::unique_ptr<TDStream> stream = Audiolib_SearchSoundPAK(name, false);
  // The first source that opens decides: if it is no readable WAV, the remaining names are not
  // tried and the lump is used.
  for (const char* pattern : {"ds%s.wav", "%s.wav"}) {
    if (stream) break;
    stream = I_OpenExternalSound(FormatText(pattern, name));
  }
  return stream && I_ReadWavStream(*stream, name, format, &sfx.data);
}

int32_t LumpOf(const sfxinfo_t& sfx) {
  if (sfx.lumpnum >= 0 && sfx.lumpnum < W_NumLumps()) return sfx.lumpnum;
  int32_t lump = -1;
  // Lump names have at most 8 characters, so only names of up to 6 can take the prefix: "pistol"
  // just fits as "dspistol".
  if (sfx.name.size() + 2 <= 8) lump = W_CheckNumForName("ds" + sfx.name);
  if (lump < 0) lump = W_CheckNumForName(sfx.name);
  // Every sound sounds like something; MOX.pk3 carries the pistol.
  if (lump < 0) lump = W_CheckNumForName("dspistol");
  return lump;
}

void LoadLump(sfxinfo_t& sfx, sfxformat_t& format) {
  const int32_t lump = LumpOf(sfx);
  if (lump < 0) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(W_LumpLength(lump)));
  W_ReadLump(lump, bytes.data());
  if (StartsWith(bytes, "fLaC") || StartsWith(bytes, "OggS")) {
    void* converted = nullptr;
    int32_t size = 0;
    // On failure the data stays unset, so the next CacheSFX tries again.
    if (!Audiolib_ConvertSoundData(bytes.data(), static_cast<int32_t>(bytes.size()), converted, true, size))
      return;
    bytes.assign(static_cast<uint8_t*>(converted), static_cast<uint8_t*>(converted) + size);
    Z_Free(converted);
  }
  const int32_t size = static_cast<int32_t>(bytes.size());
  if (!StartsWith(bytes, "RIFF")) {
    // A lump too short to hold a rate gets 0, and one of 8 bytes or fewer gets length 0.
    const int32_t rate = size >= RAWRATEOFFSET + 2 ? bytes[RAWRATEOFFSET] | (bytes[RAWRATEOFFSET + 1] << 8) : 0;
    format.length = std::max(0, size - RAWHEADERSIZE);
    format.offset = RAWHEADERSIZE;
    format.formattag = WAVE_FORMAT_PCM;
    // One byte a sample and one channel make both rates equal.
    format.samplespersec = format.avgbytespersec = rate;
    format.bitspersample = 8;
    format.channels = 1;
    format.source = SFXSOURCE_RAW;
  } else if (!I_ParseRiffLump(bytes.data(), size, sfx.name, format)) {
    // Kept, so that a broken sound is not read again at every start.
    KeepSamples(sfx, bytes, 0, 0);
    return;
  }
  KeepSamples(sfx, bytes, format.offset, format.length);
}

void FreeLoadedSounds() {
  for (sfxinfo_t& sfx : S_SfxTable)
    if (sfx.data) Z_Free(sfx.data);
}

}  // namespace

// A negative number shares entry 0. The reference holds only until a call with a higher number
// grows the table or I_FreeSfxFormats empties it.
sfxformat_t& I_GetSfxFormat(int32_t sfx) {
  const size_t index = static_cast<size_t>(std::max(sfx, 0));
  if (index >= formats.size()) formats.resize(index + 1);
  return formats[index];
}

// Swapping with an empty vector gives the memory back, which clear() would not.
void I_FreeSfxFormats() { std::vector<sfxformat_t>().swap(formats); }

// A linked sound is looked up by the name of its target. Unlike LumpOf there is no pistol
// fallback, so the result may be -1.
int32_t I_FindSfxLump(const sfxinfo_t& entry) {
  const std::string& name = entry.link ? entry.link->name : entry.name;
  const int32_t lump = W_CheckNumForName("ds" + name);
  return lump >= 0 ? lump : W_CheckNumForName(name);
}

void CacheSFX(int32_t sfx) {
  if (sfx < 0 || sfx >= S_SfxCount) return;
  sfxinfo_t& entry = S_SfxTable[sfx];
  if (entry.data) return;
  sfxformat_t& format = I_GetSfxFormat(sfx);
  // Read before loading, because LoadLump overwrites the source.
  const bool discarded = format.source == SFXSOURCE_DISCARDED;
  if (useexternalwav && !discarded && LoadExternal(entry, format)) return;
  // If no lump can be loaded, the format then describes an empty sound.
  format.length = 0;
  LoadLump(entry, format);
  // The lump stands in for a refused file for good.
  if (discarded) format.source = SFXSOURCE_DISCARDED;
}

void I_SetUseExternalWav(bool on) {
  if (on == useexternalwav) return;
  useexternalwav = on;
  // The loaded samples may come from the source no longer wanted, so they are dropped; an
  // unchanged setting returns earlier and keeps them.
  FreeLoadedSounds();
  I_ForgetSlotSounds();
}
