// Raw PCX bytes for the picture tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TPcxLayout {
  int version = 5;
  int bitsperpixel = 8;
  int planes = 1;
  int width = 4;
  int height = 2;
  int bytesperline = 0;  // 0: the plane's own row bytes
  std::string palette16 = std::string(48, '\0');
};

inline void PutLE16(std::string& s, size_t at, int v) {
  s[at] = static_cast<char>(v & 255);
  s[at + 1] = static_cast<char>((v >> 8) & 255);
}

inline std::string PcxHeader(const TPcxLayout& p) {
  std::string h(128, '\0');
  h[0] = 10;
  h[1] = static_cast<char>(p.version);
  h[2] = 1;
  h[3] = static_cast<char>(p.bitsperpixel);
  PutLE16(h, 4, 0);
  PutLE16(h, 6, 0);
  PutLE16(h, 8, p.width - 1);
  PutLE16(h, 10, p.height - 1);
  h.replace(16, 48, p.palette16.substr(0, 48));
  h[65] = static_cast<char>(p.planes);
  const int planebytes = p.bitsperpixel == 1 ? (p.width + 7) / 8 : p.width;
  PutLE16(h, 66, p.bytesperline ? p.bytesperline : planebytes);
  return h;
}

// Run-length codes every byte that needs it (values from 0xC0) and runs of 3 or more.
inline std::string PcxEncodeLine(const std::vector<uint8_t>& line) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    size_t run = 1;
    while (i + run < line.size() && line[i + run] == line[i] && run < 63) run++;
    if (run >= 3 || line[i] >= 0xC0) {
      out += static_cast<char>(0xC0 | run);
      out += static_cast<char>(line[i]);
      i += run;
    } else {
      out += static_cast<char>(line[i]);
      i++;
    }
  }
  return out;
}

// A 256-colour trailer: entry i = (i, 255 - i, i / 2).
inline std::string PcxTrailer(char signature = 12) {
  std::string t(1, signature);
  for (int i = 0; i < 256; i++) {
    t += static_cast<char>(i);
    t += static_cast<char>(255 - i);
    t += static_cast<char>(i / 2);
  }
  return t;
}
