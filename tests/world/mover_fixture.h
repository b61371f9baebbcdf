// Floor, ceiling and light movers over S (floor 80, ceiling 160, tag 1)
// beside A (-32, 96), B (16, 200) and C (64, 128), with lower textures 24 and
// 40 high on S's side of the lines to A and B; the sounds heard are kept.
#pragma once

#include <utility>
#include <vector>

#include "Base/m_random.h"
#include "sector_ring.h"
#include "sound/s_sound.h"
#include "stub_texture_names.h"
#include "thinker_fixture.h"
#include "world/p_ceilings.h"
#include "world/p_level.h"

// Texture 1 is 24 high, every other 40.
class TMoverTextures : public TStubTextureNames {
 public:
  int32_t TextureHeight(int32_t num) override { return (num == 1 ? 24 : 40) * FRACUNIT; }
};

inline std::vector<std::pair<const void*, int32_t>> moversounds;

class TMoverTest : public TThinkerTest {
 protected:
  void SetUp() override {
    TThinkerTest::SetUp();
    M_ResetRandom();
    P_ClearActiveCeilings();
    previous = R_SetTextureNameProvider(&textures);
    moversounds.clear();
    S_SoundWatch = [](const void* origin, int32_t sound, bool) { moversounds.push_back({origin, sound}); };
    ring.sides[0].BottomTexture = 1;
    ring.sides[2].BottomTexture = 2;
    S->Tag = 1;
    tagline.Tag = 1;
    tagline.FrontSector = C;
  }
  void TearDown() override {
    S_SoundWatch = nullptr;
    R_SetTextureNameProvider(previous);
    P_ClearActiveCeilings();
    P_ClearLevelArrays();
    TThinkerTest::TearDown();
  }

  // Tics of the thinker ring, the level time counting on after each.
  static void Run(int32_t tics) {
    for (int32_t i = 0; i < tics; i++) {
      P_RunThinkers();
      leveltime++;
    }
  }
  static int32_t Heard(int32_t sound) {
    int32_t n = 0;
    for (const auto& s : moversounds) n += s.second == sound ? 1 : 0;
    return n;
  }

  TMoverTextures textures;
  TTextureNameProvider* previous = nullptr;
  static constexpr fixed_t U = FRACUNIT;
  TSectorRing ring{{80 * U, 160 * U, 160}, {{-32 * U, 96 * U, 100}, {16 * U, 200 * U, 200}, {64 * U, 128 * U, 120}}};
  sector_t* S = ring.Middle();
  sector_t* A = &ring.sectors[1];
  sector_t* B = &ring.sectors[2];
  sector_t* C = &ring.sectors[3];
  line_t tagline{};
};
