// Two rooms with a player's ship in the left one (sector 0), a monster and a
// corpse in the right one (sector 1, tag 7), a missile over the left room, a
// started script system, and helpers that run one-line PS_GAME scripts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/pak_manager.h"
#include "scripting/deh_main.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "scripting/psg_players.h"
#include "scripting/sc_actordef.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"
#include "support/test_support.h"
#include "world/mobj_fixture.h"
#include "world/two_rooms.h"

// Scripts are run by pasting expressions into a small program, compiling and executing it, then
// reading its global variables back as raw bytes. Compile, load and run errors are reported as
// test failures by Run, so the helpers above it only convert values.
class GameApiTest : public TMobjTest {
 protected:
  TMapBuilder Map() override {
    TMapSector right;
    right.tag = 7;
    return TwoRoomsWithNode({}, right);
  }

  void SetUp() override {
    TMobjTest::SetUp();
    S_InitSfxTable();
    DEH_ShutDown();
    DEH_Init();
    SC_Init();
    PAK_ShutDown();
    PAK_InitFileSystem();
    {
      // Swallows what the script system prints while starting. The inner block ends the capture,
      // so later output is not hidden.
      TCapturePrint quiet;
      PS_Init();
    }
    heard.clear();
    // The lambda captures nothing and can reach the list only because heard is static. It is
    // installed before the spawns below, so sounds started by them would be recorded too.
    S_SoundWatch = [](const void* origin, int32_t sound, bool) { heard.push_back({origin, sound}); };
    playeringame[0] = true;
    ship = Spawn(MT_PLAYER, ONFLOORZ, 64 * U, 64 * U);
    // Player and ship must point at each other, and the health is held in both places, so all
    // three are set together.
    ship->player = &players[0];
    players[0].mo = ship;
    players[0].health = ship->health;

    monstertype = NewType("Grunt");
    mobjinfo[monstertype].KurnEdNum = 3001;
    mobjinfo[monstertype].Flags = MF_SHOOTABLE | MF_COUNTKILL | MF_SOLID;
    // The type is filled in before the first spawn, so both objects made from it start from these
    // values.
    mobjinfo[monstertype].DeathState = NewState(-1, 0);
    mobjinfo[monstertype].Mass = 250;
    monster = Spawn(monstertype, ONFLOORZ, 320 * U, 64 * U);
    corpse = Spawn(monstertype, ONFLOORZ, 400 * U, 192 * U);
    // Turned into a corpse by hand instead of being killed, so no death sequence or kill handling
    // runs: health is zero, it can no longer be shot and it carries the corpse flag.
    corpse->health = 0;
    corpse->flags = (corpse->flags & ~MF_SHOOTABLE) | MF_CORPSE;

    missiletype = NewType("Bolt");
    mobjinfo[missiletype].KurnEdNum = 3100;
    mobjinfo[missiletype].Flags = MF_MISSILE | MF_NOGRAVITY;
    // The height comes before x and y, so the missile hangs at 32 * U above the point (128, 128)
    // in the left room.
    missile = Spawn(missiletype, 32 * U, 128 * U, 128 * U);
  }

  void TearDown() override {
    // The watch, the input hooks and the current actor are cleared before the script system stops,
    // and that happens before the archive, definition and patch units it was started on top of go
    // down.
    S_SoundWatch = nullptr;
    PS_InputHooks = {};
    ps_currentactor = nullptr;
    {
      TCapturePrint quiet;
      PS_ShutDown();
    }
    PAK_ShutDown();
    SC_ShutDown();
    DEH_ShutDown();
    S_InitSfxTable();
    TMobjTest::TearDown();
  }

  // The program's global R after it ran; a failure is reported.
  static int64_t Int(const std::string& expr, const std::string& before = "") {
    return IntOf(Run("var r: Int64; begin " + before + " r := " + expr + "; end."), "R");
  }
  static std::string Str(const std::string& expr) { return Strs({expr})[0]; }
  // Several values from one program (compiling is the slow part).
  static std::vector<int64_t> Ints(const std::vector<std::string>& exprs) {
    const TRun run = Run(Program("Int64", exprs));
    std::vector<int64_t> values;
    for (size_t i = 0; i < exprs.size(); i++) values.push_back(IntOf(run, "R" + std::to_string(i)));
    return values;
  }
  static std::vector<std::string> Strs(const std::vector<std::string>& exprs) {
    const TRun run = Run(Program("string", exprs));
    std::vector<std::string> values;
    for (size_t i = 0; i < exprs.size(); i++) {
      // A string variable's bytes are its characters, so the text is built straight from them.
      const std::vector<uint8_t> b = Bytes(run, "R" + std::to_string(i));
      values.emplace_back(b.begin(), b.end());
    }
    return values;
  }
  static double Real(const std::string& expr) {
    const std::vector<uint8_t> b = Bytes(Run("var r: Double; begin r := " + expr + "; end."), "R");
    double v = 0;
    // Copies only a full 8-byte value; after a failed run there are no bytes and the result stays
    // 0.
    if (b.size() == 8) std::memcpy(&v, b.data(), 8);
    return v;
  }
  // Each expression against its value, all in one program.
  struct TIntCase {
    std::string expr;
    int64_t value;
  };
  struct TStrCase {
    std::string expr;
    std::string value;
  };
  static void ExpectInts(const std::vector<TIntCase>& cases) {
    std::vector<std::string> exprs;
    for (const TIntCase& c : cases) exprs.push_back(c.expr);
    const std::vector<int64_t> got = Ints(exprs);
    for (size_t i = 0; i < cases.size(); i++) EXPECT_EQ(got[i], cases[i].value) << cases[i].expr;
  }
  static void ExpectStrs(const std::vector<TStrCase>& cases) {
    std::vector<std::string> exprs;
    for (const TStrCase& c : cases) exprs.push_back(c.expr);
    const std::vector<std::string> got = Strs(exprs);
    for (size_t i = 0; i < cases.size(); i++) EXPECT_EQ(got[i], cases[i].value) << cases[i].expr;
  }
  // Runs the statements.
  static void Do(const std::string& statements) { Run("begin " + statements + " end."); }
  // The elements of the array an expression gives, joined by blanks.
  static std::string Keys(const std::string& expr, const std::string& type = "TActorArray") {
    const std::vector<uint8_t> b =
        Bytes(Run("var r: string; i: Integer; n: " + type + "; begin n := " + expr +
                  "; for i := 0 to Length(n) - 1 do r := r + ' ' + IntToStr(n[i]); end."),
              "R");
    return b.empty() ? std::string() : std::string(b.begin() + 1, b.end());
  }
  // A key in a script's text.
  static std::string K(const mobj_t* mo) { return std::to_string(mo->key); }

  // One sound start. The default comparison lets a test compare the whole list with an expected
  // one.
  struct heard_t {
    const void* origin;
    int32_t sound;
    bool operator==(const heard_t&) const = default;
  };
  static inline std::vector<heard_t> heard;

  mobj_t* ship = nullptr;
  mobj_t* monster = nullptr;
  mobj_t* corpse = nullptr;
  mobj_t* missile = nullptr;
  int32_t monstertype = 0;
  int32_t missiletype = 0;

 private:
  static std::string Program(const char* type, const std::vector<std::string>& exprs) {
    std::string vars, body;
    for (size_t i = 0; i < exprs.size(); i++) {
      vars += " r" + std::to_string(i) + ": " + type + ";";
      body += " r" + std::to_string(i) + " := " + exprs[i] + ";";
    }
    return "var" + vars + " begin" + body + " end.";
  }
  // Keeps the executor alive after the run, as the global variables are read from it afterwards.
  struct TRun {
    std::unique_ptr<TKurnExec> exec;
  };
  static TRun Run(const std::string& body) {
    // Every program gets the game unit and a spare array named a, so bodies may assign to it
    // without declaring it.
    const std::string source = "uses ps_game; var a: TActorArray; " + body;
    std::vector<uint8_t> compiled;
    TRun run{std::make_unique<TKurnExec>(psmanager->ClassImporter)};
    if (!psmanager->Compiler.Compile(source, compiled)) {
      std::string text;
      for (const auto& m : psmanager->Compiler.Messages()) text += m.message.ToString() + "\n";
      ADD_FAILURE() << source << "\n" << text;
      // The returned executor has nothing loaded, so later lookups find no variable and give empty
      // bytes instead of failing a second time.
      return run;
    }
    if (!run.exec->LoadData(compiled)) ADD_FAILURE() << "load: " << run.exec->ErrorText();
    else if (!run.exec->Exec.RunMain()) ADD_FAILURE() << source << "\nrun: " << run.exec->ErrorText();
    return run;
  }
  // Finds a global by exact name. Callers pass R or R0 in upper case although the program text
  // declares r or r0.
  static std::vector<uint8_t> Bytes(const TRun& run, const std::string& name) {
    for (size_t i = 0; run.exec && i < run.exec->Exec.GlobalCount(); ++i)
      if (run.exec->Exec.Global(i).name == name) return run.exec->Exec.Global(i).bytes;
    return {};
  }
  static int64_t IntOf(const TRun& run, const std::string& name) {
    const std::vector<uint8_t> b = Bytes(run, name);
    int64_t v = 0;
    // Copies at most eight bytes into a zeroed value, so a variable that was not found reads as 0.
    // Callers declare Int64, which fills all eight and keeps the sign.
    std::memcpy(&v, b.data(), std::min<size_t>(b.size(), 8));
    return v;
  }
};
