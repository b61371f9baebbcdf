// What the person tools that predict a frame share: the sample data of the
// program's folder, and the frame written as a PNG.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/pak_manager.h"
#include "resources/png_codec.h"
#include "resources/w_addfile.h"

// FOLDER's MOX.pk3 and MOXSAMPLE.DAT as the lump directory.
inline void PersonLoadSampleData(const std::string& folder) {
  Z_Init();
  PAK_InitFileSystem();
  PAK_AddFile(folder + "/MOX.pk3");
  TDStringList files;
  files.Add(folder + "/MOXSAMPLE.DAT");
  W_InitMultipleFiles(files);
}

// A width x height PNG of the 0x00RRGGBB colours colour(x, y) gives; the exit
// code of the tool.
template <class F>
int PersonSaveFrame(const char* tool, const char* path, int32_t width, int32_t height, F colour) {
  TPNGObject png;
  png.CreateImage(PNG_RGB, 8, width, height);
  for (int32_t y = 0; y < height; y++) {
    uint8_t* row = png.ScanLine(y);
    for (int32_t x = 0; x < width; x++) {
      const uint32_t c = colour(x, y);
      // Scan lines hold blue, green, red.
      uint8_t* pixel = row + 3 * x;
      pixel[0] = static_cast<uint8_t>(c);
      pixel[1] = static_cast<uint8_t>(c >> 8);
      pixel[2] = static_cast<uint8_t>(c >> 16);
    }
  }
  png.SaveToFile(path);
  if (!png.FetchLastError().empty()) {
    std::fprintf(stderr, "%s: %s\n", tool, png.FetchLastError().c_str());
    return 2;
  }
  return 0;
}
