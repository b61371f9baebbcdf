// Reading every entry of a 50 MB PK3 through the archive file system, against
// `unzip -p` of the same archive.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"

namespace {

// Builds a PK3 in a temporary folder, then times reading all its entries in process and through an
// unzip command. Archive creates the files once and both benchmarks share the result. An empty
// path tells them that zip failed, and they skip. The folder is removed when the static archive is
// destroyed at exit.
constexpr int kFilesPerKind = 80;
constexpr size_t kFileSize = 512 * 1024;

void Quiet(const std::string&) {}

struct TArchive {
  std::string folder;
  std::string path;
  int64_t bytes = 0;  // uncompressed
  ~TArchive() {
    // The error_code overload reports a failed removal without throwing, which would end the
    // program if it left a destructor.
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
};

// Half the files are noise that does not deflate, half are text that does.
const TArchive& Archive() {
  static TArchive a;
  // The folder name is set before anything else, so a failed zip is not tried again: later calls
  // return the same archive with its empty path.
  if (!a.folder.empty()) return a;
  {
    a.folder = (std::filesystem::temp_directory_path() / ("bench_pk3read." + std::to_string(getpid()))).string();
    std::filesystem::create_directories(a.folder + "/data/noise");
    std::filesystem::create_directories(a.folder + "/data/text");
    uint32_t seed = 12345;
    std::string bytes(kFileSize, '\0');
    for (int f = 0; f < kFilesPerKind; f++) {
      for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        c = static_cast<char>(seed >> 24);
      }
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before zip reads it.
      std::ofstream(a.folder + "/data/noise/n" + std::to_string(f) + ".bin", std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      std::string text;
      while (text.size() < kFileSize) {
        seed = seed * 1664525u + 1013904223u;
        text += "thing " + std::to_string(seed >> 20) + " at " + std::to_string(seed & 1023) + "\n";
      }
      // The last line may overshoot, so the text is cut to exactly the size that the byte count
      // below assumes.
      text.resize(kFileSize);
      std::ofstream(a.folder + "/data/text/t" + std::to_string(f) + ".txt", std::ios::binary) << text;
      a.bytes += 2 * static_cast<int64_t>(kFileSize);
    }
    a.path = a.folder + "/bench.pk3";
    // The cd happens in the shell that system starts, so entry names begin with data/ while this
    // process keeps its own working directory.
    const std::string cmd = "cd '" + a.folder + "' && zip -q -r bench.pk3 data";
    if (std::system(cmd.c_str()) != 0) a.path.clear();
  }
  return a;
}

void BM_PakStreamReadAll(benchmark::State& state) {
  const TArchive& a = Archive();
  if (a.path.empty()) {
    state.SkipWithError("zip failed");
    return;
  }
  PrintHook = Quiet;
  PAK_InitFileSystem();
  pakmanager->AddFile(a.path);
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    for (int32_t i = 0; i < pakmanager->Count(); i++) {
      TPakStream s(i);
      buffer.resize(static_cast<size_t>(s.Size()));
      benchmark::DoNotOptimize(s.Read(buffer.data(), s.Size()));
    }
  }
  state.SetBytesProcessed(state.iterations() * a.bytes);
  // The library may call this function several times while it settles the iteration count, so each
  // call has to undo its own PAK_InitFileSystem.
  PAK_ShutDown();
}
BENCHMARK(BM_PakStreamReadAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipPipe(benchmark::State& state) {
  const TArchive& a = Archive();
  if (a.path.empty()) {
    state.SkipWithError("zip failed");
    return;
  }
  // The time includes starting the shell and unzip; the output is discarded, so no disk writes are
  // measured.
  const std::string cmd = "unzip -p '" + a.path + "' > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("unzip failed");
  state.SetBytesProcessed(state.iterations() * a.bytes);
}
BENCHMARK(BM_UnzipPipe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
