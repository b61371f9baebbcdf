// Definition and script texts: the engine archive's actor definitions cut
// into small pieces, patches, expressions, light, model and voxel
// definitions, sound and music tables, the configuration file as the engine
// writes it, include texts, trace and briefing scripts and store records.
#include <filesystem>

#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_paths.h"
#include "corpus_out.h"

namespace {

// The first actors of a definition file, whole, up to about `most` bytes.
std::string FirstActors(const std::string& text, size_t most) {
  // The search for the second actor starts at the first "ACTOR ", so a line break right before the
  // first one is not taken for its end. A text with one actor or none gives npos and is returned
  // whole.
  size_t end = text.find("\nACTOR ", text.find("ACTOR "));
  // `end` moves to the last actor start below `most`. With starts at 1200, 2500 and 3400 and a
  // limit of 3000 it stops at 2500, and 2501 bytes come back, line break included. A first actor
  // longer than `most` is still kept whole, because `end` then keeps its first value.
  for (size_t next = end; next != std::string::npos && next < most; next = text.find("\nACTOR ", next + 1))
    end = next;
  return text.substr(0, end == std::string::npos ? text.size() : end + 1);
}

void AddActorDefinitions(TCorpusOut& out) {
  const std::filesystem::path actors = std::filesystem::path(MOX_SOURCE_DIR) / "data" / "pk3" / "actors";
  // A definition file that can not be opened reads as an empty string. Put counts empty bytes as a
  // failure, so the tool then ends with 1 instead of leaving the seed out silently.
  for (const char* kind : {"effects", "items", "monsters", "ship"})
    out.Put("fuzz_actordef", std::string(kind) + ".txt", FirstActors(CO_ReadFile((actors / kind / "TARNODEF").string()), 3000));
  out.Put("fuzz_actordef", "derived.txt",
          "ACTOR Probe : Drone 3000\r\n{\r\n  Health 40\r\n  Speed 8\r\n  +FLOAT +NOGRAVITY\r\n  States\r\n  {\r\n"
          "  Spawn:\r\n    SHIP AB 4 A_Look\r\n    Loop\r\n  See:\r\n    SHIP A 2 A_Chase\r\n    Goto FLY\r\n"
          "  Missile:\r\n    TNT1 A 0 A_JumpIfCloser(64, \"Melee\")\r\n    SHIP C 8 BRIGHT A_CustomMissile(\"Laser\", 8, 0, "
          "random(-4, 4))\r\n    Goto Super::See\r\n  Melee:\r\n    SHIP B 4 A_Jump(128, 2)\r\n    Stop\r\n  }\r\n}\r\n"
          "THINKER Ticker\r\n{\r\n  States\r\n  {\r\n  Spawn:\r\n    TNT1 A 35\r\n    Wait\r\n  }\r\n}\r\n");
}

void AddPatches(TCorpusOut& out) {
  // The last block, "Text 4 4", gives the lengths of the old and the new text, which follow with
  // nothing between them: SHIP, then TNT1. Change the words and the two counts together.
  out.Put("fuzz_dehpatch", "things.deh",
          "Patch File for DeHackEd v3.0\r\nDoom version = 21\r\nPatch format = 6\r\n\r\n"
          "Thing 1 (Player)\r\nHit points = 120\r\nSpeed = 12\r\nInitial frame = 10\r\n\r\n"
          "Frame 10\r\nSprite number = 1\r\nSprite subnumber = 32769\r\nDuration = 6\r\nNext frame = 11\r\n\r\n"
          "Weapon 2\r\nAmmo type = 1\r\nFiring frame = 20\r\n\r\nAmmo 1\r\nMax ammo = 300\r\nPer ammo = 20\r\n\r\n"
          "Sound 3\r\nZero/One = 1\r\n\r\nPointer 12 (Frame 13)\r\nCodep Frame = 40\r\n\r\n"
          "Misc\r\nInitial Health = 150\r\n\r\nText 4 4\r\nSHIPTNT1\r\n");
  out.Put("fuzz_dehpatch", "extended.bex",
          "Patch File for DeHackEd v3.0\r\n# an extended patch\r\n[CODEPTR]\r\nFRAME 11 = Look\r\nFRAME 12 = Chase\r\n\r\n"
          "[STRINGS]\r\nGOTARMOR = Shields up!\r\n\r\n[PARS]\r\npar 1 1 90\r\n\r\n"
          "Thing 2\r\nBits = SOLID+SHOOTABLE+COUNTKILL\r\nMissile damage = 4\r\n");
  // The length of the expression makes the file name, here expr41, expr30 and expr63. A new
  // expression as long as one of these would overwrite its file, since Put truncates what is
  // there.
  for (const char* expression : {"random(1, 6) * 4 + (health > 20 ? 2 : -2)", "sin(angle) * 8.5 - cos(90) / 2",
                                 "frandom(0.5, 1.5), \"Laser\", x + y * z % 7 & 3 | 8 ^ 1 << 2 >> 1"})
    out.Put("fuzz_evaluator", std::string("expr") + std::to_string(std::string(expression).size()) + ".txt", expression);
  // Named by length too: params19, params31 and params12. The second has a comma inside quotes,
  // which does not part two parameters, and the third leaves its middle parameter empty.
  for (const char* params : {"1, 2.5, \"Laser\", -3", "random(1,3), 0x10, true, \"a, b\"", "(1+2)*3, , 4"})
    out.Put("fuzz_actionparams", std::string("params") + std::to_string(std::string(params).size()) + ".txt", params);
}

void AddRenderDefinitions(TCorpusOut& out) {
  // The first byte: even, map units; odd, the OpenGL build's units.
  const std::string lights =
      "pointlight LASER\r\n{\r\n  color 1.0 0.2 0.2\r\n  size 48\r\n  offset 0 8 0\r\n}\r\n"
      "flickerlight FIRE { color 1 0.6 0.2 size 32 secondarysize 40 chance 0.3 }\r\n"
      "pulselight PULSE { color 0.2 0.2 1 size 16 secondarysize 24 interval 2.5 }\r\n"
      "object Drone\r\n{\r\n  frame SHIPA { light LASER }\r\n  frame TNT1 { light FIRE }\r\n}\r\n";
  // The blank in front is that first byte: 32, an even value. The next seed has 1 there, so the
  // same definitions are read in both units.
  out.Put("fuzz_lightdef", "lights.txt", " " + lights);
  out.Put("fuzz_lightdef", "gllights.txt", "\x01" + lights);
  // One STATE names its frame inside braces, another gives FRAME1 and NEXTFRAME without them, and
  // the last writes the model's file name in capitals where the MODELDEF has small letters.
  out.Put("fuzz_modeldef", "ship.txt",
          "MODELDEF m.md2 SCALE 2 OFFSET 0 0 8\r\nSTATE S_SHIP { FRAME 0 MODEL m.md2 }\r\n"
          "STATE S_CRATE FRAME1 0 NEXTFRAME 1 TEXTURE SKIN.PNG MODEL m.md2\r\nSTATE S_BARREL { FRAME fly1 MODEL M.MD2 }\r\n");
  const std::string voxels =
      "VOXELDEF ship.kvx SCALE 1.5 OFFSET 0 0 4 ANGLEOFFSET 90\r\nSTATE S_SHIP { VOXEL ship.kvx }\r\n"
      "VOXELDEF crate.vox\r\nSPRITE TNT1 { FRAME A VOXEL crate.vox PLACEDSPIN 10 DROPPEDSPIN 5 CLIPPED }\r\n";
  out.Put("fuzz_voxels", "voxeldef.txt", "\x80" + voxels);
  out.Put("fuzz_glvoxels", "voxeldef.txt", "\x80" + voxels);
}

// The texts are plain C strings, and Put sees them only up to the first zero byte. A seed that
// holds a zero byte needs a Put of its own with an explicit length.
struct TTextSeed {
  const char* target;
  const char* name;
  const char* text;
};

// Rows may share a target, as the two for fuzz_tracescript do, but then their names must differ,
// or the later row replaces the earlier one's file.
const TTextSeed kTables[] = {
    {"fuzz_musinfo", "musinfo.txt",
     "// tracks\r\nE1M1\r\n 1 D_E2M4\r\n 2 \"e3m1\"\r\nmap07 64 intro\r\ne2m3 0 E1M2 1 D_E1M1\r\n"},
    {"fuzz_sndinfo", "sndinfo.txt",
     "// the ship\r\ntarno/SndLaser SNDLASER\r\ntarno/SndPowerUp = \"SNDPOWER\"\r\n"
     "$random tarno/hit { tarno/SndLaser tarno/SndPowerUp }\r\nweapons/missile DSRLAUNC\r\n"},
    {"fuzz_storerecords", "records.txt",
     "\"InstallFolder\" \"C:\\\\Games\\\\Tarno\"\r\n\"Version\"\t\"1.2\"\r\nkey = value\r\n\"broken\r\n"},
    {"fuzz_tracescript", "two.txt",
     "# two players\n3 0 forwardmove=1\n4 1 sidemove=2 buttons=0x1\n\n2 0 forwardmove=3 angleturn=-512\n"
     "players 2\nseed 9\n"},
    {"fuzz_tracescript", "fields.txt",
     "35 0 forwardmove=25 look=-32768 flyup=1\r\n10 0 buttons2=3 lookleftright=5 chatchar=65\r\n"},
    {"fuzz_briefing", "brief.txt",
     "PRINT Hello, pilot\nPRINTLN\nPRINTNAME\nDELAY 35\nPOINTMAP 100 50 63 0 0\nMAPPRINT 10 20 GATE  NORTH\n"
     "NEXTPOINT\nSCROLLMAPX 256\nDISPLAYIMAGE PIC 0 0\nCLEARANIMWINDOW\nCLEARTEXTWINDOW\nSHOWSCREEN\nWAITACTION\n"},
    {"fuzz_preprocess", "include.txt",
     "#include \"b.txt\"\r\nactor a { }\r\n#includeall \"b.txt\"\r\n#include \"inc/b.txt\"\r\n// the end\r\n"},
    {"fuzz_tokenizer", "tokens.txt",
     "name = \"quoted text\" 12 -3.5 0x1F { a, b; } // comment\r\n/* block\r\ncomment */ $random 'c' end\r\n"},
};

// The configuration file the engine writes from its defaults.
void AddConfig(TCorpusOut& out) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mox_corpus_config";
  std::filesystem::create_directories(folder);
  // The folder must be set before the defaults are saved, as MOX.ini is read back from it below.
  I_SetWritableBaseFolder(folder.string());
  M_ResetArgv();
  M_AddParam("mox_corpus");
  M_ResetConfigState();
  M_SetAllDefaults();
  M_LoadDefaults();
  M_SaveDefaults();
  // The configuration state is reset again because the process goes on to make other seeds after
  // this one.
  M_ResetConfigState();
  // Read before the folder is removed. If no file was written the string is empty, and the Put
  // below reports the failure.
  std::string ini = CO_ReadFile((folder / "MOX.ini").string());
  std::filesystem::remove_all(folder);
  // The whole file is several KB; its first part carries every kind of entry.
  if (ini.size() > 2048) ini.resize(ini.rfind('\n', 2048) + 1);
  out.Put("fuzz_config", "mox.ini", ini);
  out.Put("fuzz_config", "edited.ini", "[Mox]\r\nscreenwidth=640\r\nusegamma = 2\r\nunknown=1\r\n\r\n[Keys]\r\nkey_fire=29\r\n");
}

}  // namespace

void CO_AddDefinitions(TCorpusOut& out) {
  AddActorDefinitions(out);
  AddPatches(out);
  AddRenderDefinitions(out);
}

void CO_AddTexts(TCorpusOut& out) {
  for (const TTextSeed& seed : kTables) out.Put(seed.target, seed.name, seed.text);
  AddConfig(out);
}
