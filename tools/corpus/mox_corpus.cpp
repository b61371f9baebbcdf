// Writes the seed corpora of the fuzz targets:
//   mox_corpus <corpus folder>
// The files are made by the engine's own writers and the tests' fixture
// writers, plus lumps of Debian's freedoom WADs cut small, so the same
// command makes the same bytes again (but for the Ogg files' stream serial
// numbers, which libsndfile draws at random).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sstream>

#include "Base/m_stream.h"
#include "corpus_out.h"
#include "resources/w_wadwriter.h"

void TCorpusOut::Put(std::string_view target, std::string_view name, std::string_view bytes) {
  const std::filesystem::path folder = std::filesystem::path(root_) / target;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (bytes.empty() || !file) {
    std::fprintf(stderr, "mox_corpus: %s/%s not written\n", std::string(target).c_str(), std::string(name).c_str());
    failed_ = true;
  }
  count_++;
}

void TCorpusOut::Put(std::string_view target, std::string_view name, const std::vector<uint8_t>& bytes) {
  Put(target, name, CO_Text(bytes));
}

std::string CO_Lengths(std::initializer_list<size_t> lengths) {
  std::string out;
  for (size_t n : lengths) {
    out += static_cast<char>(n & 255);
    out += static_cast<char>((n >> 8) & 255);
  }
  return out;
}

std::string CO_Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<uint8_t> CO_Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string CO_ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string CO_StreamBytes(TDMemoryStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.Seek(0, 0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

std::string CO_WadBytes(TWadWriter& wad) {
  TDMemoryStream stream;
  wad.SaveToStream(stream);
  return CO_StreamBytes(stream);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mox_corpus <corpus folder>\n");
    return 2;
  }
  TCorpusOut out(argv[1]);
  CO_AddPictures(out);
  CO_AddLumpPictures(out);
  CO_AddArchives(out);
  CO_AddMaps(out);
  CO_AddDefinitions(out);
  CO_AddTexts(out);
  CO_AddMusic(out);
  CO_AddSounds(out);
  CO_AddRecords(out);
  CO_AddGameData(out);
  CO_AddModels(out);
  CO_AddScripts(out);
  CO_AddSavegames(out);
  CO_AddStartupFiles(out);
  std::printf("mox_corpus: %d seeds in %s\n", out.Count(), argv[1]);
  return out.Failed() ? 1 : 0;
}
