// The main loop moves the playing sounds around the console player's object.
#include <gtest/gtest.h>

#include "main_loop_clock.h"
#include "sound/s_sound.h"
#include "sound/sound_device_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_soundview.h"

class MainLoopSound : public SoundDeviceTest {};

TEST_F(MainLoopSound, APassHearsFromTheConsolePlayersObject) {
  InstallRawSound(1, 1000);
  {
    TCapturePrint quiet;
    S_Init(14, 8);
  }
  P_InstallSoundView();
  // Static, as the player and the sound channel go on holding the addresses of these objects.
  static mobj_t listener{};
  static mobj_t source{};
  source.x = 1000 * FRACUNIT;
  players[consoleplayer].mo = &listener;
  S_StartSound(&source, 1, false);
  ASSERT_EQ(S_Channels[0].sfxinfo, &S_SfxTable[1]);
  // Only the position changes and no sound function is called here, so the channel can be freed by
  // nothing but the pass itself, which measures the distance from the listener again.
  source.x = 4000 * FRACUNIT;
  StartOneTicPass();
  D_MainLoopPass();
  EndTicPasses();
  EXPECT_EQ(S_Channels[0].sfxinfo, nullptr) << "out of the console player's hearing";
  players[consoleplayer].mo = nullptr;
}
