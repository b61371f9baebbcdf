// What the fuzz targets reading files by name share: a folder of their own
// under the temporary folder, removed at a normal exit, and a stay in it for
// one input (libFuzzer writes its corpus, named relative to the folder it
// started in, between inputs; the input of a crash is written during one,
// so it lands in that folder, which the start names).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzzfolder {

inline std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

// Makes the target's folder; call once, from LLVMFuzzerInitialize.
inline void Make(std::string_view target) {
  Folder() = std::filesystem::temp_directory_path() / (std::string(target) + "." + std::to_string(getpid()));
  std::filesystem::create_directories(Folder());
  std::fprintf(stderr, "%s: inputs run in %s\n", std::string(target).c_str(), Folder().c_str());
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(Folder(), error);
  });
}

// A file of the folder, its whole content replaced.
inline void Write(const std::filesystem::path& name, std::string_view bytes) {
  std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct TInFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  TInFolder() { std::filesystem::current_path(Folder()); }
  ~TInFolder() { std::filesystem::current_path(previous); }
};

}  // namespace fuzzfolder
