// The game flow's console commands: a level by name or numbers, the test
// map, a screenshot.
#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "game/g_texts.h"

namespace {

constexpr int32_t TESTEPISODE = 9, TESTMAP = 9;

// The map checked is the one the new game plays after its clamp.
void StartLevel(int32_t episode, int32_t map) {
  if (!G_NewGameMapLoadable(episode, map)) {
    I_Warning("G_CmdNewGame(): Can not load map.\r\n");
    return;
  }
  if (!G_RequestNewGame(gameskill, episode, map)) return;
  G_WarnClampedMap("G_CmdNewGame", episode, map);
  G_SetConsoleMessage(G_Text(GT_STSTR_CLEV));
  C_ExecuteCmdParams("closeconsole", "1", "");
}

}  // namespace

void G_CmdNewGame(const std::string& name, const std::string& number) {
  if (name.empty()) {
    ConsolePrint("Please specify the level to play\r\n");
    return;
  }
  const std::string upper = UpperCaseAscii(name);
  if (upper.size() == 4 && upper[0] == 'E' && upper[2] == 'M') {
    StartLevel(upper[1] - '0', upper[3] - '0');
    return;
  }
  StartLevel(TextToIntDef(name, 0), TextToIntDef(number, 0));
}

void G_CmdTestMap(const std::string&, const std::string&) { StartLevel(TESTEPISODE, TESTMAP); }

void G_CmdScreenShot(const std::string&, const std::string&) { gamerequest = ga_screenshot; }
