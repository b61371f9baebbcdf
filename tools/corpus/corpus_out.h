// The seed corpora of the fuzz targets: one folder a target under the root,
// one small valid file a seed. Each part of the generator adds the seeds of
// the targets whose input it knows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class TDMemoryStream;
class TWadWriter;

class TCorpusOut {
 public:
  explicit TCorpusOut(std::string root) : root_(std::move(root)) {}
  void Put(std::string_view target, std::string_view name, std::string_view bytes);
  void Put(std::string_view target, std::string_view name, const std::vector<uint8_t>& bytes);
  bool Failed() const { return failed_; }
  int32_t Count() const { return count_; }

 private:
  std::string root_;
  bool failed_ = false;
  int32_t count_ = 0;
};

// Little-endian 16-bit lengths, the head of the targets that cut their input
// into lumps.
std::string CO_Lengths(std::initializer_list<size_t> lengths);
std::string CO_Text(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> CO_Bytes(std::string_view text);
// A whole file, empty when it cannot be read.
std::string CO_ReadFile(const std::string& path);
// What the stream holds, and a WAD file's bytes.
std::string CO_StreamBytes(TDMemoryStream& stream);
std::string CO_WadBytes(TWadWriter& wad);

// A lump of a freedoom WAD, cut to at most `most` bytes; empty when the WAD or
// the lump is missing (the generator then fails).
std::string CO_FreedoomLump(std::string_view name, size_t most = SIZE_MAX);

void CO_AddPictures(TCorpusOut& out);
void CO_AddLumpPictures(TCorpusOut& out);
void CO_AddArchives(TCorpusOut& out);
void CO_AddMaps(TCorpusOut& out);
void CO_AddDefinitions(TCorpusOut& out);
void CO_AddTexts(TCorpusOut& out);
void CO_AddMusic(TCorpusOut& out);
void CO_AddSounds(TCorpusOut& out);
void CO_AddRecords(TCorpusOut& out);
void CO_AddGameData(TCorpusOut& out);
void CO_AddModels(TCorpusOut& out);
void CO_AddScripts(TCorpusOut& out);
void CO_AddSavegames(TCorpusOut& out);
void CO_AddStartupFiles(TCorpusOut& out);
