// A clean sound table, format array, zone and lump directory for every test,
// and small ways to fill the directory and to make sound lumps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/pak_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "sound/i_sfxdata.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"
#include "support/test_support.h"

using TBytes = std::vector<uint8_t>;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Z_Init();
  }
  void TearDown() override {
    Reset();
    useexternalwav = true;
    preferewavnamesingamedirectory = true;
  }

  static void Reset() {
    S_InitSfxTable();
    I_FreeSfxFormats();
    W_ShutDown();
    PAK_ShutDown();
    S_SoundAliasHook = nullptr;
  }

  // Makes these lumps the whole directory, in this order.
  void InstallLumps(const std::vector<std::pair<std::string, TBytes>>& lumps) {
    TWadWriter wad;
    for (const auto& [name, bytes] : lumps) wad.AddData(name, bytes.data(), static_cast<int32_t>(bytes.size()));
    const std::string path = dir_.File("sounds" + std::to_string(wads_++) + ".wad");
    ASSERT_TRUE(wad.SaveToFile(path));
    TDStringList files;
    files.Add(path);
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  }

  static void Put16(TBytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 255));
    out.push_back(static_cast<uint8_t>((v >> 8) & 255));
  }
  static void Put32(TBytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
  }
  static void PutId(TBytes& out, const char* id) { out.insert(out.end(), id, id + 4); }

  // A raw lump: format 3, the rate, the sample count, then the samples.
  static TBytes RawLump(uint16_t rate, const TBytes& samples) {
    TBytes out;
    Put16(out, 3);
    Put16(out, rate);
    Put32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
  }

  struct TWaveFormat {
    uint32_t fmtsize = 16;
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 11025;
    uint16_t bits = 8;
    uint32_t claimeddata = UINT32_MAX;  // the data chunk's size field; the samples' size when unset
  };
  // A RIFF WAVE image: fmt (padded to its size), then data.
  static TBytes Wave(const TWaveFormat& format, const TBytes& samples) {
    TBytes out;
    PutId(out, "RIFF");
    Put32(out, 0);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, format.fmtsize);
    const size_t body = out.size();
    Put16(out, format.tag);
    Put16(out, format.channels);
    Put32(out, format.rate);
    Put32(out, format.rate * format.channels * format.bits / 8);
    Put16(out, static_cast<uint16_t>(format.channels * format.bits / 8));
    Put16(out, format.bits);
    out.resize(body + format.fmtsize, 0);
    PutId(out, "data");
    Put32(out, format.claimeddata == UINT32_MAX ? static_cast<uint32_t>(samples.size()) : format.claimeddata);
    out.insert(out.end(), samples.begin(), samples.end());
    const uint32_t riffsize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; i++) out[4 + i] = static_cast<uint8_t>(riffsize >> (8 * i));
    return out;
  }

  static TBytes Ramp(size_t n) {
    TBytes out(n);
    for (size_t i = 0; i < n; i++) out[i] = static_cast<uint8_t>(i * 7 + 3);
    return out;
  }

  // The sound's loaded samples.
  static TBytes Samples(int32_t sfx) {
    const sfxformat_t& format = I_GetSfxFormat(sfx);
    const auto* data = static_cast<const uint8_t*>(S_SfxTable[sfx].data);
    if (!data) return {};
    return TBytes(data, data + format.length);
  }

  TTempDir dir_;
  int wads_ = 0;
};
