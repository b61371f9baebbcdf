/*
 * Opens foreign sound data through libsndfile and rewrites it as a 16-bit WAV file in a memory
 * stream. A file found by name or a block already in memory must first pass the signature test;
 * then Convert opens a reader on the source and a writer on a new stream and lets
 * Audiolib_CopyFrames choose between the integer and the normalising copy. The library reaches
 * both streams through one shared callback table, with the stream itself as the user pointer. A
 * conversion that yields no frames counts as a failure.
 */
#include "sound/i_sndconvert.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"

// The header spells out these numbers so that its users need not include sndfile.h; the build
// stops here if they ever differ from the library's.
static_assert(AUDIOLIB_WAV16 == (SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE));
static_assert(AUDIOLIB_READ == SFM_READ && AUDIOLIB_WRITE == SFM_WRITE);
static_assert(SF_SUBTYPE_FLOAT == SF_FORMAT_FLOAT && SF_SUBTYPE_DOUBLE == SF_FORMAT_DOUBLE &&
              SF_SUBTYPE_VORBIS == SF_FORMAT_VORBIS);

namespace {

TDStream& StreamOf(void* user) { return *static_cast<TDStream*>(user); }

sf_count_t StreamLength(void* user) { return StreamOf(user).Size(); }
sf_count_t StreamSeek(sf_count_t offset, int whence, void* user) {
  return StreamOf(user).Seek(static_cast<int32_t>(offset), static_cast<uint16_t>(whence));
}
sf_count_t StreamRead(void* buffer, sf_count_t count, void* user) {
  return StreamOf(user).Read(buffer, static_cast<int32_t>(count));
}
sf_count_t StreamWrite(const void* buffer, sf_count_t count, void* user) {
  return StreamOf(user).Write(buffer, static_cast<int32_t>(count));
}
sf_count_t StreamTell(void* user) { return StreamOf(user).Position(); }

// The library calls these by position, so the order must stay length, seek, read, write, tell.
SF_VIRTUAL_IO streamio = {StreamLength, StreamSeek, StreamRead, StreamWrite, StreamTell};

// The piece size counts samples, not frames: stereo gives 4096 / 2 = 2048 frames a pass. No
// channels gives 0, which both copiers take as nothing to do.
int32_t FramesPerPass(const SF_INFO& info) { return info.channels > 0 ? AUDIOLIB_PIECE / info.channels : 0; }

int64_t CopyIntegers(SNDFILE* source, SNDFILE* destination, const SF_INFO& info) {
  const int32_t frames = FramesPerPass(info);
  if (frames <= 0) return 0;
  std::vector<int> buffer(AUDIOLIB_PIECE);
  int64_t total = 0;
  for (sf_count_t n; (n = sf_readf_int(source, buffer.data(), frames)) > 0;)
    total += sf_writef_int(destination, buffer.data(), n);
  return total;
}

// Scales against the peak and clamps to the 16-bit range: with peak 0.5, 0.25 becomes 16384, while
// 0.5 itself reaches 32768 and is cut to 32767. The negated first test also catches NaN, which
// would otherwise reach the cast.
short ScaledSample(double v, double peak) {
  double s = std::nearbyint(v / peak * 32768.0);
  if (!(s >= -32768.0)) s = -32768.0;
  if (s > 32767.0) s = 32767.0;
  return static_cast<short>(s);
}

// Needs two passes, since the peak is known only after the last sample: the first decodes the
// whole source into memory, the second scales and writes it.
int64_t CopyNormalised(SNDFILE* source, SNDFILE* destination, const SF_INFO& info) {
  const int32_t frames = FramesPerPass(info);
  if (frames <= 0) return 0;
  std::vector<double> samples, buffer(AUDIOLIB_PIECE);
  double max = 0, min = 0;
  for (sf_count_t n; (n = sf_readf_double(source, buffer.data(), frames)) > 0;)
    for (sf_count_t i = 0; i < n * info.channels; i++) {
      const double v = buffer[static_cast<size_t>(i)];
      if (v > 0) {
        if (v > max) max = v;
      } else if (v < min) {
        min = v;
      }
      samples.push_back(v);
    }
  // Both limits start at 0, max only rises and min only falls, so they are equal only when no
  // sample differed from 0. Leaving here also avoids a division by a zero peak.
  if (samples.empty() || max == min) return 0;
  // The larger swing of the two sides: max 0.4 and min -0.8 give 0.8, so 0.4 becomes 16384 and
  // -0.8 becomes -32768.
  const double peak = -min > max ? -min : max;
  // A whole number of frames, so no frame is split between two writes.
  const size_t piece = static_cast<size_t>(frames) * static_cast<size_t>(info.channels);
  std::vector<short> out(piece);
  int64_t total = 0;
  for (size_t first = 0; first < samples.size(); first += piece) {
    const size_t count = std::min(piece, samples.size() - first);
    for (size_t i = 0; i < count; i++) out[i] = ScaledSample(samples[first + i], peak);
    total += sf_writef_short(destination, out.data(), static_cast<sf_count_t>(count) / info.channels);
  }
  return total;
}

// Source into a new memory stream; nil when either side fails or no frame
// comes out.
std::unique_ptr<TDMemoryStream> Convert(TDStream& source, bool normalise) {
  // The library wants the format field zeroed before it opens a file for reading.
  SF_INFO info{};
  SNDFILE* in = sf_open_virtual(&streamio, AUDIOLIB_READ, &info, &source);
  if (!in) return nullptr;
  auto out = std::make_unique<TDMemoryStream>();
  // Sample rate and channel count carry over; only the format changes, so nothing is resampled.
  SF_INFO outinfo = info;
  outinfo.format = AUDIOLIB_WAV16;
  SNDFILE* dest = sf_open_virtual(&streamio, AUDIOLIB_WRITE, &outinfo, out.get());
  if (!dest) {
    sf_close(in);
    return nullptr;
  }
  const int64_t frames = Audiolib_CopyFrames(in, dest, info, normalise, info.format & SF_FORMAT_SUBMASK);
  // Closed before the stream is measured, because the library completes the WAV header on closing.
  sf_close(dest);
  sf_close(in);
  if (out->Size() <= 0 || frames <= 0) return nullptr;
  out->Seek(0, 0);
  return out;
}

const char* const EXTENSIONS[] = {".ogg", ".oga", ".flac", ".voc", ".au", ".snd"};

// The library only sees the formats it is asked for: WAV is the engine's own
// reader's, and the library's WAV parser loops for ever on some damaged LIST
// chunks.
bool LibraryFormat(TDStream& source) {
  // Sized for the longest signature, the 19 characters of the VOC one. No terminator is needed, as
  // the views below carry their own length.
  char head[19] = {};
  const int32_t start = source.Position();
  const int32_t got = source.Read(head, sizeof head);
  // Put back so that the library starts reading where the caller's stream stood.
  source.Seek(start, 0);
  for (std::string_view id : {"OggS", "fLaC", "Creative Voice File", ".snd"})
    if (got >= static_cast<int32_t>(id.size()) && std::string_view(head, id.size()) == id) return true;
  return false;
}

}  // namespace

int64_t Audiolib_CopyFrames(SNDFILE* source, SNDFILE* destination, const SF_INFO& info, bool normalise,
                            int32_t subtype) {
  const bool floating = subtype == SF_SUBTYPE_FLOAT || subtype == SF_SUBTYPE_DOUBLE || subtype == SF_SUBTYPE_VORBIS;
  if (!normalise && !floating) return CopyIntegers(source, destination, info);
  return CopyNormalised(source, destination, info);
}

std::unique_ptr<TPakStream> I_OpenSoundFile(const std::string& filename, bool ingamedirectories,
                                            const char* folder) {
  std::unique_ptr<TPakStream> stream;
  if (ingamedirectories) {
    const TDStrings* folders = T_GameDirectoriesHook ? T_GameDirectoriesHook() : nullptr;
    stream = std::make_unique<TPakStream>(filename, "", folders, 2);
  } else {
    stream = std::make_unique<TPakStream>(filename, folder, nullptr, 1);
  }
  stream->SetBeforeHook(I_MarkDiskBusy);
  if (!stream->IsOpen()) return nullptr;
  return stream;
}

std::unique_ptr<TPakStream> I_OpenExternalSound(const std::string& filename) {
  return I_OpenSoundFile(filename, preferewavnamesingamedirectory, "SOUNDS");
}

// Tries every extension on the bare name before any with the ds prefix, so name.snd wins over
// dsname.ogg. The first file that opens settles the search: if it is refused or does not convert,
// later names are not tried.
std::unique_ptr<TDStream> Audiolib_SearchSoundPAK(std::string_view name, bool normalise) {
  for (const char* prefix : {"", "ds"})
    for (const char* extension : EXTENSIONS) {
      const std::string filename = prefix + std::string(name) + extension;
      std::unique_ptr<TPakStream> source = I_OpenExternalSound(filename);
      if (!source) continue;
      if (!LibraryFormat(*source)) {
        I_Warning("Audiolib_SearchSoundPAK(): External sound %s is not Ogg, FLAC, VOC or AU data\r\n", filename);
        return nullptr;
      }
      std::unique_ptr<TDMemoryStream> wav = Convert(*source, normalise);
      if (!wav) return nullptr;
      ConsolePrintf("Audiolib_SearchSoundPAK(): Found external sound %s\r\n", filename);
      return wav;
    }
  return nullptr;
}

bool Audiolib_ConvertSoundData(const void* data, int32_t size, void*& out, bool normalise, int32_t& outsize) {
  out = nullptr;
  outsize = 0;
  // The const is cast away for the stream's constructor; the data is only read, since the library
  // opens this side for reading.
  TAttachableMemoryStream source(const_cast<void*>(data), size);
  if (!LibraryFormat(source)) return false;
  std::unique_ptr<TDMemoryStream> wav = Convert(source, normalise);
  if (!wav) return false;
  // Copied to the zone because the memory stream and its bytes go away on return.
  Z_Malloc(wav->Size(), ZONE_SOUND, &out);
  std::memcpy(out, wav->Data(), static_cast<size_t>(wav->Size()));
  outsize = wav->Size();
  return true;
}
