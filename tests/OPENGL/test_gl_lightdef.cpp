// The light definitions as the OpenGL build reads them: the common parser
// with sizes and offsets in OpenGL units (map units / 128), its messages,
// the start-up read of LIGHTDEF and GLDEFS lumps, and the release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../resources/v_screens_fixture.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "OPENGL/gl_dynlights.h"
#include "OPENGL/gl_lightinstances.h"
#include "render_soft/core/r_lightdefparse.h"
#include "render_soft/core/r_lightdefs.h"
#include "world/info.h"
#include "world/info_lookup.h"

namespace {

// Definition text goes through the common parser, and the tests look at the table it fills, the
// lights it attaches to states and the text it prints. SetUp swaps in three states and one sprite,
// SHIP, and starts with an empty table, since the definitions are global. Parse passes on the
// divisor that chooses the units and returns the messages, so one call yields both results. The
// start-up read takes its text from loaded lumps instead.
class GLLightDefinitions : public TScreensTest {
 protected:
  void SetUp() override {
    TScreensTest::SetUp();
    // Zeroing gives the states sprite 0, which is SHIP, and no lights. States 1 and 2 then differ
    // by frame alone, 0 and 1, the letters A and B.
    for (state_t& s : table) s = {};
    table[1].frame = 0;
    table[2].frame = 1;
    states = table;
    numstates = 3;
    sprnames = names;
    numsprites = 1;
    devparm = false;
    gldefs_as_lightdef = false;
    R_FreeLightDefinitions();
  }
  void TearDown() override {
    // Released while `states` still points at this fixture's table, since keep_ is destroyed only
    // after TearDown.
    R_FreeLightDefinitions();
    TScreensTest::TearDown();
  }
  static std::string Parse(const std::string& text, float divisor) {
    TCapturePrint print;
    SC_ParceDynamicLight(text, divisor);
    return print.Text();
  }

  TKeep<state_t*, int32_t, uint32_t*, int32_t, bool, bool> keep_{states,  numstates, sprnames,
                                                                  numsprites, devparm, gldefs_as_lightdef};
  state_t table[3];
  uint32_t names[2] = {Info_PackSpriteName("SHIP"), 0};
};

// Dividing by 128 turns size 64 into 0.5, size2 -256 into -2 and the offset 16 into 0.125. Colours
// and intervals are not lengths, so the interval is the same under both divisors. Chances are
// limited to 0 to 255, and a negative interval becomes 0.
TEST_F(GLLightDefinitions, LengthsAreKeptInOpenGLUnitsAndTheRestAsWritten) {
  const std::string text =
      "pulselight lamp { color 1 0.5 0 size 64 size2 -256 offset 0 16 -8 offset2 128 0 1 "
      "interval 2 colorinterval 0 chance 1.5 colorchance -1 }\n"
      "pointlight other { interval -4 }";
  EXPECT_EQ(Parse(text, LIGHTDEF_GLUNITS), "");
  ASSERT_EQ(lightdefs.size(), 2u);
  const lightdef_t& d = lightdefs[0];
  EXPECT_EQ(d.kind, LIGHT_PULSE);
  EXPECT_EQ(d.size1, 0.5f);
  EXPECT_EQ(d.size2, -2.0f);
  EXPECT_EQ(std::vector<float>(d.offset1, d.offset1 + 3), (std::vector<float>{0, 0.125f, -0.0625f}));
  EXPECT_EQ(std::vector<float>(d.offset2, d.offset2 + 3), (std::vector<float>{1, 0, 0.0078125f}));
  EXPECT_EQ(d.color1[1], 0.5f);
  EXPECT_EQ(d.interval, 1146880);
  EXPECT_EQ(d.colorinterval, 0);
  EXPECT_EQ(d.chance, 255);
  EXPECT_EQ(d.colorchance, 0);
  EXPECT_EQ(lightdefs[1].interval, 0);
  // The software build's parse of the same text keeps map units.
  R_FreeLightDefinitions();
  Parse(text, LIGHTDEF_MAPUNITS);
  EXPECT_EQ(lightdefs[0].size1, 64.0f);
  EXPECT_EQ(std::vector<float>(lightdefs[0].offset1, lightdefs[0].offset1 + 3), (std::vector<float>{0, 16, -8}));
  EXPECT_EQ(lightdefs[0].interval, 1146880);
  // The animation carries the units through.
  R_FreeLightDefinitions();
  Parse(text, LIGHTDEF_GLUNITS);
  // This definition names no size, so its animated size is 0. The pulsing one may be at any point
  // between its two sizes, hence a range instead of a value.
  const lightvalues_t* now = R_AnimateLightDefinition(1);
  EXPECT_EQ(now->size, 0.0f);
  now = R_AnimateLightDefinition(0);
  EXPECT_GE(now->size, -2.0f);
  EXPECT_LE(now->size, 0.5f);
}

TEST_F(GLLightDefinitions, TheMessagesAreTheCommonParsers) {
  EXPECT_EQ(Parse("pointlight", LIGHTDEF_GLUNITS), "I_Warning: SC_ParceDynamicLight(): Token expected at line 1\r\n");
  EXPECT_EQ(Parse("pointlight l size 8\nobject -1\nframe SHI light L\nframe SHIPB light L", LIGHTDEF_GLUNITS),
            "I_Warning: SC_ParceDynamicLight(): Unknown sprite SHI at line 3\r\n");
  ASSERT_NE(table[2].dlights, nullptr);
  EXPECT_EQ(table[2].dlights->Count(), 1);
  EXPECT_EQ(table[1].dlights, nullptr);
  ASSERT_EQ(lightdefs.size(), 1u);
  EXPECT_EQ(lightdefs[0].size1, 0.0625f);
}

TEST_F(GLLightDefinitions, StartUpReadsTheLumpsAfresh) {
  const std::string lightdef = "pointlight A size 128", gldefs = "pointlight B offset 0 256 0";
  LoadWads({{{"LIGHTDEF", std::vector<uint8_t>(lightdef.begin(), lightdef.end())},
             {"GLDEFS", std::vector<uint8_t>(gldefs.begin(), gldefs.end())}}});
  // A leftover definition that the start-up read must throw away; if it were kept, the count below
  // would be 2.
  Parse("pointlight stale", LIGHTDEF_GLUNITS);
  {
    TCapturePrint print;
    SC_ParceDynamicLights();
    EXPECT_EQ(print.Text(), "SC_ParceDynamicLights: Parsing LIGHTDEF lumps.\r\n");
  }
  ASSERT_EQ(lightdefs.size(), 1u);
  EXPECT_EQ(lightdefs[0].name, "A");
  EXPECT_EQ(lightdefs[0].size1, 1.0f);
  // Now the GLDEFS lump is read as well. The total is 2 and not 3, because A from the previous
  // read was dropped before the lumps were parsed again.
  gldefs_as_lightdef = true;
  {
    TCapturePrint quiet;
    SC_ParceDynamicLights();
  }
  ASSERT_EQ(lightdefs.size(), 2u);
  EXPECT_EQ(lightdefs[1].name, "B");
  EXPECT_EQ(lightdefs[1].offset1[1], 2.0f);
}

TEST_F(GLLightDefinitions, TheReleaseEmptiesTheTableAndTheInstanceList) {
  Parse("pointlight a", LIGHTDEF_GLUNITS);
  gl_lightinstances.resize(32);
  gl_lightinstancecount = 3;
  GL_DynamicLightsDone();
  EXPECT_TRUE(lightdefs.empty());
  // Capacity 0 shows that the memory itself was given back; clear() alone would empty the table
  // but keep its storage.
  EXPECT_EQ(lightdefs.capacity(), 0u);
  EXPECT_EQ(gl_lightinstancecount, 0);
  EXPECT_EQ(gl_lightinstances.capacity(), 0u);
}

}  // namespace
