// Music: a short MIDI file, MUS scores (one cut from freedoom), MP3 frames of
// silence, MOD, S3M and XM modules from the tests' module writers and an IT
// module laid out here.
#include "corpus_out.h"
#include "sound/mod_writer.h"
#include "sound/s3m_writer.h"

namespace {

void PutBig(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; i--) out += static_cast<char>((v >> (8 * i)) & 255);
}

// One track: tempo, program, a chord of three notes, a pitch bend, the end.
std::string MidiFile() {
  const std::string track(
      "\x00\xff\x51\x03\x07\xa1\x20"
      "\x00\xc0\x13\x00\xb0\x07\x64"
      "\x00\x90\x3c\x64\x00\x40\x64\x00\x43\x64"
      "\x60\xe0\x00\x50\x30\x80\x3c\x40\x00\x40\x40\x00\x43\x40"
      "\x00\xff\x2f\x00",
      43);
  std::string out = "MThd";
  PutBig(out, 6, 4);
  PutBig(out, 0, 2);
  PutBig(out, 1, 2);
  PutBig(out, 96, 2);
  out += "MTrk";
  PutBig(out, static_cast<uint32_t>(track.size()), 4);
  return out + track;
}

// A MUS lump cut to `most` bytes, its score length set to what is left.
std::string CutMus(std::string mus, size_t most) {
  if (mus.size() < 16) return {};
  const size_t start = static_cast<uint8_t>(mus[6]) | static_cast<uint8_t>(mus[7]) << 8;
  if (mus.size() > most && most > start) mus.resize(most);
  const size_t score = mus.size() - start;
  mus[4] = static_cast<char>(score & 255);
  mus[5] = static_cast<char>(score >> 8);
  return mus;
}

// A MUS score of one note on a channel and one on percussion.
std::string SmallMus() {
  const std::string score("\x10\xbc\x64\x9f\x23\x10\x80\x3c\x20\x60", 10);
  std::string out("MUS\x1a", 4);
  out += CO_Lengths({score.size(), 18, 1, 0, 1, 0, 19});
  return out + score;
}

// MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz whose side information
// is all zero: silence that every decoder takes.
std::string SilentMp3(int frames, bool tag) {
  std::string out;
  if (tag) out = std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string("TIT2\x00\x00\x00\x00\x00\x00", 10);
  for (int i = 0; i < frames; i++) out += std::string("\xff\xfb\x90\x44", 4) + std::string(413, '\0');
  return out;
}

std::vector<uint8_t> ModModule() {
  modfix::TModWriter mod("M.K.", 4);
  const int sample = mod.AddSample(modfix::SquareSample());
  for (int p = 0; p < 2; p++) {
    const int pattern = mod.AddPattern();
    for (int row = 0; row < 64; row += 8) mod.Set(pattern, row, row / 8 % 4, {428 - row, sample, p ? 0xA : 0, 0x21});
  }
  mod.Set(1, 32, 0, {0, 0, 0xD, 0});
  mod.SetSequence({0, 1, 0});
  return mod.Bytes();
}

std::vector<uint8_t> S3MModule() {
  s3mfix::TS3MWriter s3m;
  s3mfix::TInstrument instrument;
  instrument.samples.assign(256, 0);
  for (size_t i = 0; i < instrument.samples.size(); i++) instrument.samples[i] = static_cast<uint8_t>(i % 32 < 16 ? 200 : 56);
  instrument.loop = true;
  instrument.loopend = 256;
  const int ins = s3m.AddInstrument(instrument);
  const int pattern = s3m.AddPattern();
  for (int row = 0; row < 64; row += 4) s3m.Set(pattern, row, row / 4 % 2, {static_cast<uint8_t>(0x40 + row / 4), static_cast<uint8_t>(ins), 48, 255, 0});
  s3m.Set(pattern, 16, 0, {255, 0, 255, 'D' - '@', 0x02});
  return s3m.Bytes();
}

std::vector<uint8_t> XMModule() {
  std::vector<std::pair<int, uint8_t>> notes;
  for (int row = 0; row < 64; row += 4) notes.push_back({row, static_cast<uint8_t>(49 + row / 4 % 5)});
  std::vector<int8_t> sample(512);
  for (size_t i = 0; i < sample.size(); i++) sample[i] = (i / 16) % 2 ? 90 : -90;
  return s3mfix::XMModule({notes, notes}, sample);
}

void PutLittle(std::string& out, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 255);
}

// An IT module in sample mode: one looped square-wave sample and one pattern
// of 32 rows playing it on the first channel every eighth row.
std::string ITModule() {
  constexpr size_t orders = 0xC0, sampleheader = 0xCA, sampledata = sampleheader + 0x50, pattern = sampledata + 64;
  std::string out(pattern + 8, '\0');
  out.replace(0, 4, "IMPM");
  out.replace(4, 8, "mox test");
  PutLittle(out, 0x20, 2, 2);  // orders
  PutLittle(out, 0x24, 1, 2);  // samples
  PutLittle(out, 0x26, 1, 2);  // patterns
  PutLittle(out, 0x28, 0x0214, 2);
  PutLittle(out, 0x2A, 0x0200, 2);
  PutLittle(out, 0x2C, 1, 2);  // stereo
  const uint8_t play[6] = {128, 48, 6, 125, 128, 0};  // global and mix volume, speed, tempo, separation
  for (size_t i = 0; i < 6; i++) out[0x30 + i] = static_cast<char>(play[i]);
  for (size_t c = 0; c < 64; c++) {
    out[0x40 + c] = static_cast<char>(c < 4 ? 32 : 32 | 128);  // the others off
    out[0x80 + c] = 64;
  }
  out[orders] = 0;
  out[orders + 1] = static_cast<char>(255);
  PutLittle(out, orders + 2, sampleheader, 4);
  PutLittle(out, orders + 6, pattern, 4);
  out.replace(sampleheader, 4, "IMPS");
  out[sampleheader + 0x11] = 64;    // global volume
  out[sampleheader + 0x12] = 0x11;  // a sample, looped
  out[sampleheader + 0x13] = 64;    // volume
  out[sampleheader + 0x2E] = 1;     // signed
  out[sampleheader + 0x2F] = 32;    // panning
  PutLittle(out, sampleheader + 0x30, 64, 4);
  PutLittle(out, sampleheader + 0x38, 64, 4);
  PutLittle(out, sampleheader + 0x3C, 8363, 4);
  PutLittle(out, sampleheader + 0x48, sampledata, 4);
  for (size_t i = 0; i < 64; i++) out[sampledata + i] = static_cast<char>(i % 16 < 8 ? 80 : -80);
  std::string rows;
  for (int row = 0; row < 32; row++) {
    if (row % 8 == 0) rows += std::string("\x81\x03", 2) + static_cast<char>(60 + row / 8) + '\x01';
    rows += '\0';
  }
  PutLittle(out, pattern, static_cast<uint32_t>(rows.size()), 2);
  PutLittle(out, pattern + 2, 32, 2);
  return out + rows;
}

}  // namespace

void CO_AddMusic(TCorpusOut& out) {
  // The target puts the magic back in front.
  out.Put("fuzz_midifile", "chord.bin", MidiFile().substr(4));
  out.Put("fuzz_musmusic", "small.bin", SmallMus().substr(4));
  out.Put("fuzz_musmusic", "d_runnin.bin", CutMus(CO_FreedoomLump("D_RUNNIN"), 3000).substr(4));
  out.Put("fuzz_mp3music", "silence.mp3", SilentMp3(8, false));
  out.Put("fuzz_mp3music", "tagged.mp3", SilentMp3(3, true));
  out.Put("fuzz_modmusic", "square.mod", ModModule());
  out.Put("fuzz_s3mmusic", "square.s3m", S3MModule());
  out.Put("fuzz_mikmod", "square.s3m", S3MModule());
  out.Put("fuzz_mikmod", "square.xm", XMModule());
  out.Put("fuzz_mikmod", "square.it", ITModule());
}
