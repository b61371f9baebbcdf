// Loading the sample's 45 converted sounds through CacheSFX, against a plain
// copy of the same bytes; and the normalising conversion of a 5-second
// Vorbis lump, against libsndfile's own 16-bit decode of it.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/m_numtext.h"
#include "Base/m_stream.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/tz_soundnames.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "sound/i_sfxdata.h"
#include "sound/i_sndconvert.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"

namespace {

using TBytes = std::vector<uint8_t>;

void Quiet(const std::string&) {}

void EnsureZone() {
  // The static's initialiser runs Z_Init once, however many benchmarks call this, and also when a
  // filter selects just one of them.
  static const bool zone = (Z_Init(), true);
  (void)zone;
}

// libsndfile over the engine's streams, for the baseline and the fixture.
SF_VIRTUAL_IO streamio = {
    [](void* u) -> sf_count_t { return static_cast<TDStream*>(u)->Size(); },
    [](sf_count_t o, int w, void* u) -> sf_count_t {
      // The origin code passes through unchanged, so TDStream has to number its origins as
      // libsndfile does. Offsets are narrowed to 32 bits, which limits these callbacks to streams
      // below 2 GB.
      return static_cast<TDStream*>(u)->Seek(static_cast<int32_t>(o), static_cast<uint16_t>(w));
    },
    [](void* b, sf_count_t n, void* u) -> sf_count_t { return static_cast<TDStream*>(u)->Read(b, static_cast<int32_t>(n)); },
    [](const void* b, sf_count_t n, void* u) -> sf_count_t {
      return static_cast<TDStream*>(u)->Write(b, static_cast<int32_t>(n));
    },
    [](void* u) -> sf_count_t { return static_cast<TDStream*>(u)->Position(); },
};

// The sample's sound lumps, each once as a sound of the table.
struct TSampleSounds {
  // The two vectors run in parallel: sfx[i] is the table number of the sound whose raw lump is
  // lumps[i].
  std::vector<int32_t> sfx;
  std::vector<TBytes> lumps;
};

const TSampleSounds& SampleSounds() {
  static TSampleSounds s;
  if (!s.lumps.empty()) return s;
  // Set before the files are opened, so that messages printed through the hook while loading stay
  // out of the benchmark's report.
  PrintHook = Quiet;
  EnsureZone();
  TDStringList files;
  files.Add(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
  W_InitMultipleFiles(files);
  for (int32_t i = 0; i < TZ_NUMSOUNDS; i++) {
    const std::string name = "DS_" + IntToTextZeroPad(5, i);
    const int32_t lump = W_CheckNumForName(name);
    // A missing lump is skipped here; BM_CacheSFXSampleSounds notices it by comparing the count
    // with TZ_NUMSOUNDS.
    if (lump < 0) continue;
    TBytes bytes(static_cast<size_t>(W_LumpLength(lump)));
    W_ReadLump(lump, bytes.data());
    s.lumps.push_back(bytes);
    s.sfx.push_back(S_GetSoundNumForName(name));
  }
  return s;
}

// Drops the cached data of the whole table between iterations, so that the next round of CacheSFX
// has loading to do again.
void FreeSounds() {
  for (sfxinfo_t& sfx : S_SfxTable)
    if (sfx.data) Z_Free(sfx.data);
}

void BM_CacheSFXSampleSounds(benchmark::State& state) {
  const TSampleSounds& s = SampleSounds();
  if (s.lumps.size() != TZ_NUMSOUNDS) {
    state.SkipWithError("the sample's sounds are missing");
    return;
  }
  useexternalwav = false;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (int32_t sfx : s.sfx) CacheSFX(sfx);
    // Counting and freeing stay off the clock. The lengths are read before FreeSounds, while the
    // sounds are still loaded.
    state.PauseTiming();
    for (int32_t sfx : s.sfx) bytes += I_GetSfxFormat(sfx).length;
    FreeSounds();
    state.ResumeTiming();
  }
  // The sum already covers all iterations, so it is not multiplied by their number.
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CacheSFXSampleSounds);

void BM_MemcpySampleSounds(benchmark::State& state) {
  const TSampleSounds& s = SampleSounds();
  std::vector<TBytes> copies(s.lumps.size());
  // The destinations get their full size before the loop, which leaves only the copying to be
  // timed.
  for (size_t i = 0; i < s.lumps.size(); i++) copies[i].resize(s.lumps[i].size());
  int64_t bytes = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < s.lumps.size(); i++) {
      std::memcpy(copies[i].data(), s.lumps[i].data(), s.lumps[i].size());
      bytes += static_cast<int64_t>(s.lumps[i].size());
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_MemcpySampleSounds);

// Five seconds of a tone at 22050 Hz, mono, as an OGG Vorbis file.
const TBytes& VorbisLump() {
  // Encoded on the first call and kept; both Vorbis benchmarks fetch it ahead of their timed
  // loops, so encoding is never measured.
  static TBytes lump;
  if (!lump.empty()) return lump;
  constexpr int kRate = 22050;
  constexpr int kFrames = kRate * 5;
  // A tone of about 220 Hz (0.0627 * 22050 / 2 pi) under a slow swell of about 4 Hz. Its peak of
  // 9000 is well below the 16-bit limit of 32767, so there is room to raise the level by a factor
  // of about 3.6.
  std::vector<short> tone(kFrames);
  for (int i = 0; i < kFrames; i++)
    tone[static_cast<size_t>(i)] = static_cast<short>(std::lround(9000 * std::sin(i * 0.0627) * std::cos(i * 0.0011)));
  TDMemoryStream out;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  if (SNDFILE* file = sf_open_virtual(&streamio, SFM_WRITE, &info, &out)) {
    sf_writef_short(file, tone.data(), kFrames);
    // Closing flushes the encoder's last pages into the stream, so the bytes may be copied out
    // only afterwards.
    sf_close(file);
  }
  lump.assign(out.Data(), out.Data() + out.Size());
  return lump;
}

void BM_NormaliseVorbisLump(benchmark::State& state) {
  const TBytes& lump = VorbisLump();
  // The converted sound is released with Z_Free, so the zone must be up even when no sample sounds
  // were loaded before.
  EnsureZone();
  for (auto _ : state) {
    void* wav = nullptr;
    int32_t size = 0;
    if (!Audiolib_ConvertSoundData(lump.data(), static_cast<int32_t>(lump.size()), wav, true, size)) {
      state.SkipWithError("no conversion");
      return;
    }
    // The caller owns the converted block; freeing it each time keeps the zone from filling up
    // over the iterations.
    Z_Free(wav);
  }
}
BENCHMARK(BM_NormaliseVorbisLump)->Unit(benchmark::kMillisecond);

void BM_SndfileDecodeVorbis(benchmark::State& state) {
  const TBytes& lump = VorbisLump();
  // Room for 4096 frames of one channel, the most a single read below asks for. The 110250 frames
  // of the lump take 27 such reads, the last one partly filled; a stereo lump would need twice the
  // buffer.
  std::vector<short> pcm(4096);
  for (auto _ : state) {
    // The const_cast only satisfies the constructor: the file is opened with SFM_READ, so the
    // write callback is not used on the shared lump. A new stream for each iteration starts the
    // decode from the beginning.
    TAttachableMemoryStream in(const_cast<uint8_t*>(lump.data()), static_cast<int32_t>(lump.size()));
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&streamio, SFM_READ, &info, &in);
    if (!file) {
      state.SkipWithError("no decode");
      return;
    }
    while (sf_readf_short(file, pcm.data(), 4096) > 0) benchmark::DoNotOptimize(pcm.data());
    sf_close(file);
  }
}
BENCHMARK(BM_SndfileDecodeVorbis)->Unit(benchmark::kMillisecond);

}  // namespace
