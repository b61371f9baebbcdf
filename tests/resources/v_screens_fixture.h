// A lump directory holding a PALETTE lump, and the frame size put back after
// every test.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_stringlist.h"
#include "lumpdir_fixture.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"
#include "resources/w_wadwriter.h"

class TScreensTest : public TLumpDirTest {
 protected:
  void SetUp() override {
    TLumpDirTest::SetUp();
    V_ResetPaletteState();
    savedwidth = ScreenWidth;
    savedheight = ScreenHeight;
    savedgamma = usegamma;
  }
  void TearDown() override {
    V_ShutDown();
    V_ResetPaletteState();
    ScreenWidth = savedwidth;
    ScreenHeight = savedheight;
    usegamma = savedgamma;
    TLumpDirTest::TearDown();
  }

  // Entry i of palette p is (i, 255 - i, (i * 7 + p) & 255).
  static std::vector<uint8_t> TestPalettes(int32_t count) {
    std::vector<uint8_t> bytes;
    for (int32_t p = 0; p < count; p++)
      for (int32_t i = 0; i < 256; i++) {
        bytes.push_back(static_cast<uint8_t>(i));
        bytes.push_back(static_cast<uint8_t>(255 - i));
        bytes.push_back(static_cast<uint8_t>((i * 7 + p) & 255));
      }
    return bytes;
  }

  // One WAD file per call, added to the directory in order.
  void LoadWads(const std::vector<std::vector<std::pair<std::string, std::vector<uint8_t>>>>& wads) {
    TDStringList files;
    for (size_t w = 0; w < wads.size(); w++) {
      TWadWriter writer;
      for (const auto& [name, data] : wads[w])
        writer.AddData(name, data.data(), static_cast<int32_t>(data.size()));
      const std::string path = dir.File("s" + std::to_string(w) + ".wad");
      ASSERT_TRUE(writer.SaveToFile(path));
      files.Add(path);
    }
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  }

  void InitScreens(int32_t width, int32_t height, int32_t palettes = 1) {
    LoadWads({{{"PALETTE", TestPalettes(palettes)}}});
    ScreenWidth = width;
    ScreenHeight = height;
    V_Init();
  }

  TTempDir dir;
  int32_t savedwidth = 0, savedheight = 0, savedgamma = 0;
};
