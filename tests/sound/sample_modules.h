// The sample data's converted music modules, converted once per run.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/datfile_fixture.h"

struct TSampleLumps : TDatFileTest {
  using TDatFileTest::Lumps;
};

// The lump's bytes; empty when the sample has no such lump.
inline const std::vector<uint8_t>& SampleModule(const std::string& name) {
  static std::map<std::string, std::vector<uint8_t>> modules;
  if (modules.empty()) {
    TCapturePrint quiet;
    std::shared_ptr<TDStream> wad = TZ_DATToWADMemoryStream(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
    for (TConvertedLump& lump : TSampleLumps::Lumps(*wad))
      if (lump.name.starts_with("D_")) modules[lump.name] = std::move(lump.bytes);
  }
  static const std::vector<uint8_t> none;
  auto it = modules.find(name);
  return it == modules.end() ? none : it->second;
}
