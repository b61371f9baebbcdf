// A clean lump directory and zone for every test, and small ways to fill it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "Base/z_zone.h"
#include "resources/tz_converter.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadconverter.h"
#include "support/test_support.h"

// Resets the engine's global lump state around each test and lets tests fill the directory from
// memory. SetUp initialises the zone before shutting down the wad code; TearDown shuts that down
// again and puts the converter and alias hooks back, so a test may replace them. SetDirectory
// appends to the global lumpinfo, and LumpText reads a lump back through the engine.
class TLumpDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Z_Init();
    W_ShutDown();
    W_LumpAliasHook = nullptr;
  }
  void TearDown() override {
    W_ShutDown();
    W_LumpAliasHook = nullptr;
    W_GameDataConverter = TZ_DATToWADMemoryStream;
    W_IsForeignWADHook = TWADConverter::IsForeignWAD;
    W_ForeignWADConverter = W_ForeignWADMemoryStream;
  }

  // Lumps read from one memory stream, each holding its own name as data.
  static void SetDirectory(const std::vector<std::string>& names, bool hash = true) {
    auto stream = std::make_shared<TDMemoryStream>();
    for (const std::string& name : names) {
      lumpinfo_t lump;
      lump.stream = stream;
      // Taken before the write, so it is the offset where this lump's data begins.
      lump.position = stream->Position();
      lump.size = static_cast<int32_t>(name.size());
      lump.name = UpperName8(name);
      stream->Write(name.data(), lump.size);
      lumpinfo.push_back(lump);
    }
    numlumps = static_cast<int32_t>(lumpinfo.size());
    if (hash) {
      TCapturePrint quiet;
      W_InitLumpHash();
    }
  }

  static std::string LumpText(int32_t lump) {
    std::string text(static_cast<size_t>(W_LumpLength(lump)), '\0');
    W_ReadLump(lump, text.data());
    return text;
  }
};
