// Raw WAD bytes for the WAD tests: built and taken apart independently of the
// engine's own writer and reader.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct TRawLump {
  int32_t pos;
  int32_t size;
  std::string name;  // up to 8 bytes, NUL-padded on disk
};

inline void AppendLE32(std::string& out, int32_t v) {
  for (int i = 0; i < 4; i++) out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 255);
}

inline int32_t LE32At(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

inline std::string RawHeader(const char* id, int32_t count, int32_t diroffset) {
  std::string out(id, 4);
  AppendLE32(out, count);
  AppendLE32(out, diroffset);
  return out;
}

inline std::string RawEntry(const TRawLump& lump) {
  std::string out;
  AppendLE32(out, lump.pos);
  AppendLE32(out, lump.size);
  std::string name = lump.name;
  name.resize(8, '\0');
  return out + name;
}

// A WAD with the directory right after the header and the data after it.
inline std::string RawWad(const char* id, const std::vector<std::pair<std::string, std::string>>& lumps) {
  const int32_t count = static_cast<int32_t>(lumps.size());
  std::string dir, data;
  int32_t pos = 12 + 16 * count;
  for (const auto& [name, bytes] : lumps) {
    dir += RawEntry({pos, static_cast<int32_t>(bytes.size()), name});
    data += bytes;
    pos += static_cast<int32_t>(bytes.size());
  }
  return RawHeader(id, count, 12) + dir + data;
}

inline std::string ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFileBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}
