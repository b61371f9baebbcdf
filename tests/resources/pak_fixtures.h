// Archive bytes for the archive tests, written here independently of the
// engine's readers: PACK, WAD2 and ZIP (with or without a central directory).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace pakfix {

inline void LE16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 255);
  out += static_cast<char>((v >> 8) & 255);
}

inline void LE32(std::string& out, uint32_t v) {
  LE16(out, v & 0xFFFF);
  LE16(out, v >> 16);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Padded(const std::string& name, size_t n) {
  std::string out = name.substr(0, n);
  out.resize(n, '\0');
  return out;
}

struct TItem {
  std::string name;
  std::string data;
};

// "PACK", directory offset, length; 64-byte records after the data.
inline std::string PackBytes(const std::vector<TItem>& items) {
  std::string data, dir;
  for (const TItem& it : items) {
    dir += Padded(it.name, 56);
    LE32(dir, static_cast<uint32_t>(12 + data.size()));
    LE32(dir, static_cast<uint32_t>(it.data.size()));
    data += it.data;
  }
  std::string out = "PACK";
  LE32(out, static_cast<uint32_t>(12 + data.size()));
  LE32(out, static_cast<uint32_t>(dir.size()));
  return out + data + dir;
}

// "WAD2", count, directory offset; 32-byte records.
inline std::string Wad2Bytes(const std::vector<TItem>& items) {
  std::string data, dir;
  for (const TItem& it : items) {
    LE32(dir, static_cast<uint32_t>(12 + data.size()));
    LE32(dir, static_cast<uint32_t>(it.data.size()));
    LE32(dir, static_cast<uint32_t>(it.data.size()));
    dir += std::string("\x44\0\0\0", 4);
    dir += Padded(it.name, 16);
    data += it.data;
  }
  std::string out = "WAD2";
  LE32(out, static_cast<uint32_t>(items.size()));
  LE32(out, static_cast<uint32_t>(12 + data.size()));
  return out + data + dir;
}

inline std::string RawDeflate(const std::string& data) {
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, data.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

struct TZipItem {
  std::string name;
  std::string data;
  bool deflate = true;
  uint16_t flags = 0;
  bool descriptor = false;          // sizes only after the data (sets flag bit 3)
  int64_t claimuncompressed = -1;   // a forged size in every header
  bool corrupt = false;             // garbage in place of deflate data
  bool signeddescriptor = false;    // bit 3 with the sizes kept in the local header, and a
                                    // descriptor after the data that starts "PK" 7 8
};

inline std::string ZipBytes(const std::vector<TZipItem>& items, bool centraldirectory = true) {
  std::string out, dir;
  for (const TZipItem& it : items) {
    std::string packed = it.deflate ? RawDeflate(it.data) : it.data;
    if (it.corrupt) packed = std::string(packed.size() + 8, '\xff');
    const uint32_t usize = it.claimuncompressed >= 0 ? static_cast<uint32_t>(it.claimuncompressed)
                                                     : static_cast<uint32_t>(it.data.size());
    const uint32_t csize = static_cast<uint32_t>(packed.size());
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(it.data.data()), static_cast<uInt>(it.data.size())));
    const uint16_t flags =
        static_cast<uint16_t>(it.flags | (it.descriptor || it.signeddescriptor ? 8 : 0));
    const uint32_t offset = static_cast<uint32_t>(out.size());
    out += std::string("PK\3\4", 4);
    LE16(out, 20);
    LE16(out, flags);
    LE16(out, it.deflate ? 8 : 0);
    LE16(out, 0);
    LE16(out, 0);
    LE32(out, it.descriptor ? 0 : crc);
    LE32(out, it.descriptor ? 0 : csize);
    LE32(out, it.descriptor ? 0 : usize);
    LE16(out, static_cast<uint32_t>(it.name.size()));
    LE16(out, 0);
    out += it.name + packed;
    if (it.signeddescriptor) out += std::string("PK\7\x08", 4);
    if (it.descriptor || it.signeddescriptor) {
      LE32(out, crc);
      LE32(out, csize);
      LE32(out, usize);
    }
    dir += std::string("PK\1\2", 4);
    LE16(dir, 20);
    LE16(dir, 20);
    LE16(dir, flags);
    LE16(dir, it.deflate ? 8 : 0);
    LE32(dir, 0);
    LE32(dir, crc);
    LE32(dir, csize);
    LE32(dir, usize);
    LE16(dir, static_cast<uint32_t>(it.name.size()));
    LE32(dir, 0);  // extra and comment lengths
    LE32(dir, 0);  // disk number, internal attributes
    LE32(dir, 0);  // external attributes
    LE32(dir, offset);
    dir += it.name;
  }
  if (!centraldirectory) return out;
  const uint32_t diroffset = static_cast<uint32_t>(out.size());
  out += dir;
  out += std::string("PK\5\6", 4);
  LE32(out, 0);
  LE16(out, static_cast<uint32_t>(items.size()));
  LE16(out, static_cast<uint32_t>(items.size()));
  LE32(out, static_cast<uint32_t>(dir.size()));
  LE32(out, diroffset);
  LE16(out, 0);
  return out;
}

// Runs a shell command in a folder; true on exit code 0.
inline bool Shell(const std::string& folder, const std::string& command) {
  return std::system(("cd '" + folder + "' && (" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace pakfix
