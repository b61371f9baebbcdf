// Converting a large synthetic game data file (27 levels, 300 walls, 150
// object bitmaps, skies, screens, the cockpit, sounds, music, texts) into its
// in-memory WAD, against reading the same file and copying the converted WAD
// once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_numtext.h"
#include "resources/tz_converter.h"
#include "resources/tz_datwriter.h"
#include "resources/tz_soundnames.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Shared by all calls of Noise, so the contents depend on the order of the calls; the fixed start
// makes each run build the same data.
uint32_t seed = 2024;
TBytes Noise(size_t n) {
  TBytes out(n);
  for (uint8_t& b : out) {
    seed = seed * 1664525u + 1013904223u;
    // Takes the top byte, as the high bits of such a generator vary best.
    b = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

struct TDataFile {
  std::string path;
  int32_t wadsize = 0;
  // The one instance is a static, so the file is removed when the program ends; an empty path
  // means none was made.
  ~TDataFile() {
    if (!path.empty()) unlink(path.c_str());
  }
};

const TDataFile& DataFile() {
  static TDataFile f;
  // The path is set only after all resources have been added, so a path that isn't empty marks a
  // file already built.
  if (!f.path.empty()) return f;
  TarnoDatWriter writer;
  TBytes palette(768);
  // Keeps each component in 0 to 63, the six-bit range of VGA palettes: entry 2 is 74 % 64 = 10.
  for (int i = 0; i < 768; i++) palette[i] = static_cast<uint8_t>((i * 37) % 64);
  writer.Add("Palette[1]", palette);
  for (const char* name : {"RedFromBluePal", "GreenFromBluePal", "YellowFromBluePal"}) writer.Add(name, palette);

  std::vector<TarnoDatWriter::TTableBitmap> walls(300);
  for (int i = 0; i < 300; i++) {
    // Every third wall is 128 pixels square, 100 of the 300, and the rest are 64.
    const int side = i % 3 == 0 ? 128 : 64;
    walls[i] = {"Wall" + IntToText(i), side, side, Noise(static_cast<size_t>(side) * side)};
  }
  writer.AddBitmapTable("WallBitmaps", walls);
  std::vector<TarnoDatWriter::TTableBitmap> objects(150);
  // Each of the 64 columns takes four bytes besides its 80 pixels, so a bitmap has 64 * 84 = 5376
  // bytes.
  for (int i = 0; i < 150; i++) objects[i] = {"Object" + IntToText(i), 64, 80, Noise(64 * (4 + 80))};
  writer.AddBitmapTable("ObjectBitmaps", objects);
  for (int e = 1; e <= 3; e++) {
    writer.Add("MainEpisodeImage[" + IntToText(e) + "]", TarnoDatWriter::SkyPicture(128, 256, Noise(128 * 256)));
    writer.Add("FillEpisodeImage[" + IntToText(e) + "]", TarnoDatWriter::SkyPicture(128, 256, Noise(128 * 256)));
  }
  for (int n = 1; n <= 4; n++)
    writer.Add("OrderInfo[" + IntToText(n) + "]", TarnoDatWriter::RowMajorPicture(320, 200, Noise(320 * 200)));
  writer.Add("MainTitle", TarnoDatWriter::OwnPalettePicture(320, 200, palette, Noise(320 * 200)));
  for (const char* name : {"MainMenu", "OptionMenu", "TopTenScreen", "StatsScreen"})
    writer.Add(name, TarnoDatWriter::OwnPalettePicture(320, 200, palette, Noise(320 * 200)));
  // A cockpit of four planes of pixels and short skips, each ended by 255.
  TBytes cockpit(12, 0);
  for (int k = 0; k < 4; k++) {
    TBytes plane;
    for (int i = 0; i < 6000; i++) {
      // Pixels run from 1 to 200, so none can be taken for the 0 that begins a skip or the 255
      // that ends the plane.
      plane.push_back(static_cast<uint8_t>(1 + i % 200));
      if (i % 3 == 0) plane.insert(plane.end(), {0, 2});
    }
    plane.push_back(255);
    // Stores the plane's length low byte first. A plane has 6000 pixels, 2000 skips of two bytes
    // and the end byte: 10,001, or 0x2711, stored as 0x11, 0x27. Two bytes limit a plane to
    // 65,535.
    cockpit[2 * k] = static_cast<uint8_t>(plane.size());
    cockpit[2 * k + 1] = static_cast<uint8_t>(plane.size() >> 8);
    cockpit.insert(cockpit.end(), plane.begin(), plane.end());
  }
  writer.Add("CockPitOverlay", cockpit);

  for (int e = 1; e <= 3; e++)
    for (int m = 1; m <= 9; m++) {
      const std::string index = "[" + IntToText(e) + "][" + IntToText(m) + "]";
      TBytes level = Noise(300000);
      const uint8_t magic[4] = {0xE7, 0xFE, 0xFF, 0xFF};
      // Written over the noise, so that each level starts with the same four bytes whatever the
      // generator gave.
      std::memcpy(level.data(), magic, 4);
      writer.Add("WorldData" + index, level);
      writer.Add("MusicModule" + index, Noise(200000));
      writer.Add("MissionText" + index, std::string(2000, 't'));
      writer.Add("MissionBrief" + index, std::string(3000, 'b'));
    }
  writer.Add("IntroMusic", Noise(300000));
  // Goes through the whole name table, so the file has a wave for each sound, however many the
  // table lists.
  for (int32_t i = 0; i < TZ_NUMSOUNDS; i++) writer.Add(TZ_SoundResourceNames[i], TarnoDatWriter::Wave(11025, Noise(40000)));
  for (int e = 1; e <= 3; e++) writer.Add("EndEpisode" + IntToText(e) + "Text", std::string(4000, 'e'));

  f.path = (std::filesystem::temp_directory_path() / ("bench_datconvert." + std::to_string(getpid()) + ".dat")).string();
  writer.SaveToFile(f.path);
  // One conversion outside the timing, to learn the size of the output for the baseline's buffer.
  f.wadsize = TZ_DATToWADMemoryStream(f.path)->Size();
  return f;
}

void Quiet(const std::string&) {}

void BM_ConvertDataFile(benchmark::State& state) {
  // Set before DataFile(), which runs a conversion itself.
  PrintHook = Quiet;
  const TDataFile& f = DataFile();
  for (auto _ : state) {
    // Reading the file is part of each round, as the converter is given the path; so is letting go
    // of the result at the end of the round.
    std::shared_ptr<TDStream> wad = TZ_DATToWADMemoryStream(f.path);
    benchmark::DoNotOptimize(wad->Size());
  }
}
BENCHMARK(BM_ConvertDataFile)->Unit(benchmark::kMillisecond);

// The floor: the file read whole, plus one copy of a buffer the size of the output.
void BM_ReadFileAndCopyOutput(benchmark::State& state) {
  // Uses the same file as the conversion, building it first if this benchmark runs alone.
  const TDataFile& f = DataFile();
  std::vector<uint8_t> copy(static_cast<size_t>(f.wadsize));
  for (auto _ : state) {
    // Declared inside the loop, so that every round pays for a new buffer as well as for the
    // reading.
    std::vector<uint8_t> file;
    {
      TFile in(f.path, 1);
      file.resize(static_cast<size_t>(in.Size()));
      in.Read(file.data(), static_cast<int32_t>(file.size()));
    }
    // The smaller of the two sizes limits the copy, which therefore neither reads past the file's
    // bytes nor writes past the buffer.
    std::memcpy(copy.data(), file.data(), std::min(copy.size(), file.size()));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadFileAndCopyOutput)->Unit(benchmark::kMillisecond);

}  // namespace
