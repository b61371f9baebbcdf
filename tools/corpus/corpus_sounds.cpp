// Sounds: RIFF WAVE from the data-file writer, short FLAC, Ogg, VOC and AU
// files written through libsndfile, and freedoom's sound lumps cut small.
#include <unistd.h>

#include <cmath>

#include "corpus_out.h"
#include "resources/tz_datwriter.h"
#include "sound/sndfile_writer.h"

namespace {

// A freedoom sound lump (format 3, rate, count, padded samples) cut to
// `most` bytes, its count set to what is left.
std::string CutDmx(std::string lump, size_t most) {
  if (lump.size() < 8) return {};
  if (lump.size() > most) lump.resize(most);
  const uint32_t count = static_cast<uint32_t>(lump.size() - 8);
  for (int i = 0; i < 4; i++) lump[4 + i] = static_cast<char>((count >> (8 * i)) & 255);
  return lump;
}

std::vector<uint8_t> Samples8(int count) {
  std::vector<uint8_t> out;
  for (int i = 0; i < count; i++) out.push_back(static_cast<uint8_t>(128 + (i % 16 < 8 ? 60 : -60)));
  return out;
}

}  // namespace

void CO_AddSounds(TCorpusOut& out) {
  const std::vector<uint8_t> wave = TarnoDatWriter::Wave(11025, Samples8(256));
  for (const char* target : {"fuzz_soundfile", "fuzz_soundlength", "fuzz_soundlump"}) out.Put(target, "square.wav", wave);
  out.Put("fuzz_soundlength", "empty.wav", TarnoDatWriter::Wave(22050, {}));
  const std::string path = "/tmp/mox_corpus_sound." + std::to_string(getpid());
  const std::vector<short> sine = sndfix::Sine(400, 0.5);
  const std::string flac = sndfix::WriteShorts(path, sndfix::FLAC_16, 11025, 1, sine);
  out.Put("fuzz_soundfile", "sine.flac", flac);
  out.Put("fuzz_soundlump", "sine.flac", flac);
  const std::string ogg = sndfix::WriteShorts(path, sndfix::OGG_VORBIS, 11025, 1, sine);
  out.Put("fuzz_soundfile", "sine.ogg", ogg);
  out.Put("fuzz_soundlump", "sine.ogg", ogg);
  out.Put("fuzz_soundfile", "sine.voc", sndfix::WriteShorts(path, sndfix::VOC_8, 8000, 1, sine));
  out.Put("fuzz_soundfile", "stereo.au", sndfix::WriteShorts(path, sndfix::AU_16, 8000, 2, sine));
  unlink(path.c_str());
  out.Put("fuzz_soundlump", "dsitemup.lmp", CutDmx(CO_FreedoomLump("DSITEMUP"), 1024));
}
