// Writes the engine archive "MOX.pk3": the loose files of a repository folder
// (definition texts, external pictures) and "MOX.WAD", the lumps other parts
// of the engine need that no data file supplies, and, when a demo file is
// named, the sample's title demo as its lump "DEMO1". Entries are stored, in name
// order, with one fixed timestamp and no data descriptors, so that the bytes
// are the same on every build.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "resources/tz_datwriter.h"
#include "resources/tz_patchwriter.h"
#include "resources/w_wadwriter.h"

namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint16_t kDosTime = 0;          // 00:00:00
constexpr uint16_t kDosDate = (45 << 9) | (1 << 5) | 1;  // 2025-01-01

// Column-major pixels of a w x h picture from a per-pixel function.
template <typename F>
TBytes Pixels(int32_t w, int32_t h, F colour) {
  TBytes px(size_t(w) * h);
  for (int32_t x = 0; x < w; x++)
    for (int32_t y = 0; y < h; y++) px[size_t(x) * h + y] = colour(x, y);
  return px;
}

template <typename F>
void AddPatch(TWadWriter& wad, const char* name, int32_t w, int32_t h, F colour) {
  const TBytes px = Pixels(w, h, colour);
  const TBytes patch = TZ_WritePatch(px.data(), w, h, 0, 0, false);
  wad.AddData(name, patch.data(), static_cast<int32_t>(patch.size()));
}

TBytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TBytes InnerWad(const TBytes& demo) {
  TWadWriter wad;
  // Key icons: six coloured keys, grey ramp indices 0-63 for the outline.
  static const uint8_t kKeyColours[6] = {140, 156, 188, 204, 172, 220};
  for (int32_t k = 0; k < 6; k++) {
    const std::string name = "STKEYS" + std::to_string(k);
    AddPatch(wad, name.c_str(), 8, 8, [&](int32_t x, int32_t y) -> uint8_t {
      const bool ring = (x - 2) * (x - 2) + (y - 2) * (y - 2) <= 4;
      const bool shaft = y == 2 && x >= 4 ? true : (x == 6 || x == 7) && y >= 2 && y <= 4;
      return ring || shaft ? kKeyColours[k] : TZ_TRANSPARENT;
    });
  }
  AddPatch(wad, "CKEYBAR", 32, 10, [](int32_t x, int32_t y) -> uint8_t {
    return x == 0 || y == 0 || x == 31 || y == 9 ? 40 : 8;
  });
  AddPatch(wad, "SKEYBAR", 16, 32, [](int32_t x, int32_t y) -> uint8_t {
    return x == 0 || y == 0 || x == 15 || y == 31 ? 40 : 8;
  });
  // The invisible sprites, where the sprite table finds them.
  wad.AddData("S_START", nullptr, 0);
  AddPatch(wad, "TNT1A0", 1, 1, [](int32_t, int32_t) -> uint8_t { return TZ_TRANSPARENT; });
  AddPatch(wad, "NULLA0", 1, 1, [](int32_t, int32_t) -> uint8_t { return TZ_TRANSPARENT; });
  wad.AddData("S_END", nullptr, 0);
  // The demo progress bar's strip, repeated along the row below the view.
  AddPatch(wad, "DEMOTIME", 8, 2, [](int32_t x, int32_t) -> uint8_t { return static_cast<uint8_t>(x == 7 ? 40 : 176); });
  {
    TBytes flat(64 * 64);
    for (int32_t y = 0; y < 64; y++)
      for (int32_t x = 0; x < 64; x++) flat[size_t(y) * 64 + x] = ((x / 8 + y / 8) & 1) ? 24 : 40;
    wad.AddData("-NO-FLAT", flat.data(), static_cast<int32_t>(flat.size()));
  }
  // The view border: a bevel, light above and left.
  AddPatch(wad, "brdr_t", 8, 4, [](int32_t, int32_t y) -> uint8_t { return static_cast<uint8_t>(20 + 4 * y); });
  AddPatch(wad, "brdr_b", 8, 4, [](int32_t, int32_t y) -> uint8_t { return static_cast<uint8_t>(44 - 4 * y); });
  AddPatch(wad, "brdr_l", 4, 8, [](int32_t x, int32_t) -> uint8_t { return static_cast<uint8_t>(20 + 4 * x); });
  AddPatch(wad, "brdr_r", 4, 8, [](int32_t x, int32_t) -> uint8_t { return static_cast<uint8_t>(44 - 4 * x); });
  for (const char* corner : {"brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"})
    AddPatch(wad, corner, 4, 4, [](int32_t x, int32_t y) -> uint8_t { return static_cast<uint8_t>(24 + 2 * (x + y)); });
  AddPatch(wad, "BACKIMG", 64, 64, [](int32_t x, int32_t y) -> uint8_t {
    return static_cast<uint8_t>(((x % 16 == 0 || y % 16 == 0) ? 22 : 12) + ((x * 7 + y * 13) % 3));
  });
  // A short falling laser shot, the sound every missing sound falls back to;
  // then the engine's own sounds that the inherited monster rows make and
  // the game's data does not hold: a pain buzz, waking chirps and an idle
  // blip.
  struct {
    const char* name;
    int32_t length;
    double from, to;  // square wave frequency, swept over the sound
  } const sounds[] = {
      {"dspistol", 2200, 1600, 480}, {"dspain1", 3300, 300, 150}, {"dswake1", 4400, 400, 900},
      {"dswake2", 4400, 600, 1200},  {"dswake5", 5500, 250, 700}, {"dsact3", 2200, 200, 240},
  };
  for (const auto& sound : sounds) {
    TBytes samples(static_cast<size_t>(sound.length));
    double phase = 0;
    for (size_t i = 0; i < samples.size(); i++) {
      const double t = double(i) / samples.size();
      phase += (sound.from + (sound.to - sound.from) * t) / 11025.0;
      const double v = (phase - std::floor(phase) < 0.5 ? 1 : -1) * (1 - t) * (1 - t);
      samples[i] = static_cast<uint8_t>(128 + static_cast<int>(v * 90));
    }
    const TBytes wave = TarnoDatWriter::Wave(11025, samples);
    wad.AddData(sound.name, wave.data(), static_cast<int32_t>(wave.size()));
  }
  if (!demo.empty()) wad.AddData("DEMO1", demo.data(), static_cast<int32_t>(demo.size()));
  TDMemoryStream stream;
  wad.SaveToStream(stream);
  TBytes out(static_cast<size_t>(stream.Size()));
  stream.Seek(0, 0);
  stream.Read(out.data(), static_cast<int32_t>(out.size()));
  return out;
}

void Put16(TBytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(TBytes& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

struct TEntry {
  std::string name;
  TBytes data;
};

TBytes Zip(const std::vector<TEntry>& entries) {
  TBytes out, dir;
  for (const TEntry& e : entries) {
    const uint32_t crc = static_cast<uint32_t>(crc32(0, e.data.data(), static_cast<uInt>(e.data.size())));
    const uint32_t size = static_cast<uint32_t>(e.data.size());
    const uint32_t offset = static_cast<uint32_t>(out.size());
    Put32(out, 0x04034b50);
    Put16(out, 10);  // version needed
    Put16(out, 0);   // flags: no descriptor
    Put16(out, 0);   // stored
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, static_cast<uint32_t>(e.name.size()));
    Put16(out, 0);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.data.begin(), e.data.end());

    Put32(dir, 0x02014b50);
    Put16(dir, 10);
    Put16(dir, 10);
    Put16(dir, 0);
    Put16(dir, 0);
    Put16(dir, kDosTime);
    Put16(dir, kDosDate);
    Put32(dir, crc);
    Put32(dir, size);
    Put32(dir, size);
    Put16(dir, static_cast<uint32_t>(e.name.size()));
    Put16(dir, 0);  // extra
    Put16(dir, 0);  // comment
    Put16(dir, 0);  // disk
    Put16(dir, 0);  // internal attributes
    Put32(dir, 0);  // external attributes
    Put32(dir, offset);
    dir.insert(dir.end(), e.name.begin(), e.name.end());
  }
  const uint32_t diroffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), dir.begin(), dir.end());
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(dir.size()));
  Put32(out, diroffset);
  Put16(out, 0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: mox_pk3 OUTPUT.pk3 FOLDER [DEMO.lmp]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::vector<TEntry> entries;
  const fs::path folder = argv[2];
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    entries.push_back({fs::relative(it->path(), folder).generic_string(), ReadFile(it->path())});
  }
  if (ec) {
    std::fprintf(stderr, "mox_pk3: can not read %s\n", argv[2]);
    return 1;
  }
  TBytes demo;
  if (argc == 4 && (demo = ReadFile(argv[3])).empty()) {
    std::fprintf(stderr, "mox_pk3: can not read %s\n", argv[3]);
    return 1;
  }
  entries.push_back({"MOX.WAD", InnerWad(demo)});
  std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.name < b.name; });
  const TBytes zip = Zip(entries);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  return out.good() ? 0 : 1;
}
