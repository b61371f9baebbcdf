// Drives the built program as a process, headless, in a folder of its own.
#include "../resources/pak_fixtures.h"
#include "Base/m_stream.h"
#include "mox_process_fixture.h"
#include "resources/png_codec.h"
#include "world/info_namedtypes.h"

namespace {

// Both warnings come first in the error log, ahead of anything about GAMEDEF or named types. The
// tests compare that log whole, so the order of the two lines and their line ends count.
const std::string MISSINGDATA =
    "I_Warning: D_AddSystemWAD(): System WAD \"MOX.pk3\" not found.\r\n"
    "I_Warning: D_AddTarnoDAT(): Tarno data file \"TARNO.DAT\" not found.\r\n";
// Expected after MISSINGDATA wherever the loaded WADs carry no GAMEDEF lump. A lump that is there
// but empty already silences it, as ResponseFileWordsJoinTheCommandLine shows.
const std::string NOGAMEDEF = "I_Warning: DEH_ParseLumpName(): GAMEDEF lump not found, using defaults.\r\n";
// Without the engine archive none of the game's types is defined: each is
// reported once, at start-up.
std::string NoNamedTypes() {
  // The text is built from the engine's own name table, in table order, so a type added there is
  // expected here without an edit.
  std::string text;
  for (const char* name : Info_NamedTypeNames)
    text += std::string("I_Warning: Info_CheckNamedTypes(): Type \"") + name + "\" not found\r\n";
  return text;
}
// A data file without player-colour extensions, title music or a disk
// picture, once the renderer has started, the title loop has asked for its
// music and a frame has shown the disk.
const std::string RENDERERWARNINGS =
    "I_Warning: Colormap extensions not found, using default translations\r\n"
    "I_Warning: W_GetNumForName(): D_INTRO not found!\r\n"
    "I_Warning: Disk busy lump not found!\r\n";

// One string and not a list, so a match needs these lines directly after one another. The
// M_SaveDefaults line is part of it, which rules it out for runs with -dontsavedefaults. The Halt
// line is left out, so runs ending with code 0 and with code 1 can share it.
const std::string SHUTDOWN =
    "\r\nI_Destroy: Game finished.\r\n\r\n"
    "D_QuitNetGame: Quit network game.\r\n"
    "I_ShutDownSound: Shut down sound.\r\n"
    "I_ShutDownMusic: Shut down music.\r\n"
    "I_ShutDownInput: Shut down input.\r\n"
    "M_SaveDefaults: Saving defaults.\r\n"
    "I_ShutDownGraphics: Shut down graphics.\r\n"
    "D_ShutDown: Shut down kurn engine.\r\n";

// Ends in Halt(0), so it fits an orderly quit only; the fatal error tests spell out their own last
// lines with Halt(1).
const std::string SHUTDOWNEND =
    "I_ShutDownNetwork: Shut down network.\r\n"
    "I_RestoreDesktop: Restoring desktop.\r\n"
    "I_ShutDownTempFiles: Shut down temporary file managment.\r\n"
    "I_ShutDownIO: Shut down input/output.\r\nHalt(0)\r\n";

TEST_F(MoxProcessTest, StartsUpAndQuitsInOrder) {
  PaletteWad("colours.wad");
  // The run has to last until a frame is shown, not just until loading ends, because the error log
  // compared below includes the warnings that RENDERERWARNINGS describes.
  const TRun run = RunUntilShown("-file colours.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  // Pieces that vary, such as the build date after "built " and the load time before " secs", are
  // left out by cutting the expected strings around them. The echoed command line shows the switch
  // in upper case and the file as a full path with its own spelling.
  ExpectInOrder(run.out, {"Starting MOX version 2.05,  built ",
                          "M_InitArgv: Initializing command line parameters.\r\nMOX -FILE " + dir_.File("colours.wad") + "\r\n",
                          "M_LoadDefaults: ", "I_InitializeIO: ",
                          " error output to: DATA\\LOGS\\Mox_stderr.txt\r\n", "PAK_InitFileSystem: ",
                          "Z_Init: ", "M_Init: ", "I_DetectCPU: ", "MT_Init: ", "I_Init: ",
                          "C_Init: ", "---------------------\r\nLoad time: ",
                          " secs\r\n---------------------\r\n", SHUTDOWN, "T_ShutDown: ", "PAK_ShutDown: ",
                          "Z_ShutDown: ", "W_ShutDown: ", SHUTDOWNEND});
  // The ordered search alone would accept more text after the last match; this comparison makes
  // Halt(0) the very end of the output.
  EXPECT_EQ(run.out.substr(run.out.size() - SHUTDOWNEND.size()), SHUTDOWNEND);
  EXPECT_EQ(run.out.find("Development mode ON."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("CD-ROM Version"), std::string::npos) << run.out;

  // Compared whole, so one new, lost or moved warning fails the test. The order is that of the
  // start-up: data files, GAMEDEF, named types, then the renderer.
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), MISSINGDATA + NOGAMEDEF + NoNamedTypes() + RENDERERWARNINGS);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("DATA/LOGS/Mox_debug.txt")));
  // mirror_stdout is on by default: the console's log holds the start-up too.
  // The command line is read inside the start-up, so its echo is kept too.
  const std::string log = ReadAll(dir_.File("DATA/LOGS/Mox_stdout.txt"));
  // The log has to hold both ends of the run: lines printed before the settings are loaded, and
  // the Halt line that follows the shutdown of input/output.
  ExpectInOrder(log, {"Starting MOX version 2.05,  built ", "M_InitArgv: ", "MOX -FILE ",
                      "M_LoadDefaults: Load system defaults.\r\n", "C_Init: ", SHUTDOWN,
                      "I_ShutDownIO: Shut down input/output.\r\nHalt(0)\r\n"});
  // Fourteen characters of section header and the carriage return make 15, so the check also
  // covers the line ending the settings are saved with.
  EXPECT_EQ(ReadAll(dir_.File("MOX.ini")).substr(0, 15), "[MOX ver 2.05]\r");
}

TEST_F(MoxProcessTest, BuildsTheInformationTablesAndFreesThem) {
  PaletteWad("colours.wad");
  // Stopping once loaded is enough here, since nothing below depends on a drawn frame.
  const TRun run = RunUntilLoaded("-file colours.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  // The tables must come after the zone memory and before the textures, and must be freed after
  // the textures and before the archives are closed.
  ExpectInOrder(run.out, {"Z_Init: ", "I_InitInfo: Initialize information tables.\r\n",
                          "Info_InitStateOwners(): Initialize State Owners.\r\n",
                          "Info_CheckStates: Check states tables\r\n", "Info_SaveActions: Saving state actions\r\n",
                          "T_Init: ", "Info_InitRandom: Initializing randomizers.\r\n", "M_Init: ", SHUTDOWN,
                          "C_ShutDown: ", "Info_ShutDownRandom: Shut down randomizers.\r\n", "T_ShutDown: ",
                          "Info_ShutDown: Shut down game definition.\r\n", "PAK_ShutDown: ", SHUTDOWNEND});
  // The counterpart of StartsWithoutThinkers: a normal start must not print the warning that
  // -nothinkers causes.
  EXPECT_EQ(run.out.find("Thinkers not initialized."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("infinite loop"), std::string::npos) << run.out;
}

TEST_F(MoxProcessTest, StartsWithoutThinkers) {
  PaletteWad("colours.wad");
  const TRun run = RunUntilLoaded("-nothinkers -file colours.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  // The switch replaces one step only: state owners are still set up, the actions are still saved,
  // and the definitions are still freed at the end.
  ExpectInOrder(run.out, {"Z_Init: ", "I_Warning: Thinkers not initialized.\r\n",
                          "Info_InitStateOwners(): Initialize State Owners.\r\n", "Info_SaveActions: ",
                          SHUTDOWN, "Info_ShutDown: ", SHUTDOWNEND});
  EXPECT_EQ(run.out.find("I_InitInfo: Initialize information tables."), std::string::npos) << run.out;
  // The warning has to reach the error log as well as the standard output checked above.
  EXPECT_NE(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")).find("I_Warning: Thinkers not initialized.\r\n"),
            std::string::npos);
}

TEST_F(MoxProcessTest, BuildsTheLumpDirectoryFromTheCommandLine) {
  TWadWriter wad;
  // The alias lump names STBAR, which the next line supplies, so the alias step has a real lump to
  // refer to.
  wad.AddString("TARNOINF", "STBAR=StatusBarImage\r\n");
  wad.AddString("STBAR", "bar");
  PaletteWad("Extra.wad", &wad);
  // PaletteWad has added its own lumps to the same writer, so this second file has the same
  // contents. Each holds the two lumps above and the 95 that PaletteWad adds, which gives the 97
  // expected below.
  ASSERT_TRUE(wad.SaveToFile(dir_.File("second.wad")));

  // Names on a case-sensitive file system keep their spelling; -file and a
  // bare .wad word both add a file, each once.
  const TRun run = RunUntilShown("-file Extra.wad second.wad Extra.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"PAK_InitFileSystem: ", "Z_Init: ", "W_Init: Init WADfiles.\r\n",
                          "Extra.wad (97 lumps)\r\n", "second.wad (97 lumps)\r\n",
                          "TZ_InitTarnoAlias: ", "W_AutoLoadPakFiles: ", "C_Init: ", SHUTDOWN,
                          "TZ_ShutDownTarnoAlias: ", SHUTDOWNEND});
  // The second search starts one character after the first hit, so it can find only a repeat.
  // Extra.wad is named twice on the command line and must be listed once.
  const size_t first = run.out.find("Extra.wad (97 lumps)");
  EXPECT_EQ(run.out.find("Extra.wad (97 lumps)", first + 1), std::string::npos) << run.out;
  // Adding WADs by name must bring no warning beyond those of a plain palette WAD, not even for
  // the repeated name.
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), MISSINGDATA + NOGAMEDEF + NoNamedTypes() + RENDERERWARNINGS);
}

TEST_F(MoxProcessTest, OpensScreensAndVideoWithAPalette) {
  PaletteWad("colours.wad");
  const TRun run = RunUntilShown("-file colours.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  // Screens are allocated before the video starts and released after the main shutdown block, once
  // the alias entries are gone.
  ExpectInOrder(run.out, {"W_Init: Init WADfiles.\r\n", "T_Init: Initializing texture manager.\r\n",
                          "V_Init: allocate screens.\r\n", "MT_Init: ",
                          "I_InitGraphics: Initializing directdraw.\r\n", "I_Init: ", SHUTDOWN,
                          "TZ_ShutDownTarnoAlias: ", "V_ShutDown: Shut down screens.\r\n", "MT_ShutDown: ",
                          SHUTDOWNEND});
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), MISSINGDATA + NOGAMEDEF + NoNamedTypes() + RENDERERWARNINGS);
}

// WADs inside an archive given with -pakfile alone still reach the lump
// directory.
TEST_F(MoxProcessTest, PakFileWadsBuildTheLumpDirectoryWithoutFile) {
  // This WAD is built in memory and never saved by itself, since a loose WAD in the folder can be
  // loaded without being named, as AnUnnamedWadOfTheFolderIsTheLastResort shows. It therefore
  // needs its palette, render data and font lumps added by hand.
  TWadWriter wad;
  wad.AddString("INNER", "inner");
  wad.AddString("PALETTE", std::string(768, '\0'));
  AddRenderDataLumps(wad);
  AddHudFontLumps(wad);
  TDMemoryStream bytes;
  wad.SaveToStream(bytes);
  // The length is passed explicitly because WAD data contains zero bytes, at which a plain C
  // string would end.
  const std::string inner(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
  // The entry is stored in lower case with a forward slash, while the log line expected below
  // names it as MAPS\INNER.WAD.
  pakfix::WriteFile(dir_.File("extra.pak"), pakfix::PackBytes({{"maps/inner.wad", inner}}));
  const TRun run = RunUntilLoaded("-pakfile extra.pak");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"PAK_InitFileSystem: ", "extra.pak\r\n", "Z_Init: ",
                          "W_Init: Init WADfiles.\r\n", "W_RuntimeLoad(): adding MAPS\\INNER.WAD\r\n",
                          "W_InitLumpHash: ", "TZ_InitTarnoAlias: ", "C_Init: ", SHUTDOWN});
}

TEST_F(MoxProcessTest, AFatalErrorIsLoggedShownAndEndsWithCodeOne) {
  // The base name LONGNAME1 has nine characters, one more than the eight a lump name can hold,
  // which is enough to stop the start-up while the WAD files are read.
  std::ofstream(dir_.File("LONGNAME1.LMP")) << "data";
  // No stop condition is needed: the program has to end by itself after the error.
  const TRun run = Run("-file LONGNAME1.LMP");
  EXPECT_EQ(run.code, 1) << run.out;
  const std::string message = "ExtractFileBase(): Filename base of " + dir_.File("LONGNAME1.LMP") + " >8 chars";
  // A fatal error still goes through the whole ordered shutdown; only the code in the Halt line
  // differs from a normal quit.
  ExpectInOrder(run.out, {"W_Init: Init WADfiles.\r\n", "I_Error: " + message + "\r\n", SHUTDOWN,
                          "I_ShutDownIO: Shut down input/output.\r\nHalt(1)\r\n"});
  // Headless, the error box goes to stderr.
  EXPECT_NE(ReadAll(dir_.File("stderr.txt")).find(message), std::string::npos);
  // The missing GAMEDEF and type warnings are as telling as the error line: the start-up stopped
  // before it reached those steps.
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), MISSINGDATA + "I_Error: " + message + "\r\n");
  // The start-up text printed before the error must also be found in this file in the program's
  // folder.
  const std::string cache = ReadAll(dir_.File("Tarno_stdout.cachedbuffer.txt"));
  ExpectInOrder(cache, {"M_LoadDefaults: Load system defaults.\r\n", "W_Init: Init WADfiles.\r\n"});
}

TEST_F(MoxProcessTest, DontSaveDefaultsSkipsTheConfigurationFile) {
  PaletteWad("colours.wad");
  const TRun run = RunUntilLoaded("-dontsavedefaults -file colours.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.find("M_SaveDefaults"), std::string::npos) << run.out;
  // SHUTDOWN cannot be used here because it contains the saving line. Instead the lines before and
  // after that step must be adjacent, which shows that nothing was printed between them.
  ExpectInOrder(run.out, {"I_ShutDownInput: Shut down input.\r\nI_ShutDownGraphics: ", SHUTDOWNEND});
  EXPECT_FALSE(std::filesystem::exists(dir_.File("MOX.ini")));
}

TEST_F(MoxProcessTest, DebugFileNumbersTheDebugLogInCDROMMode) {
  PaletteWad("colours.wad");
  const TRun run = RunUntilLoaded("-cdrom -debugfile -devparm -file colours.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  // The CD-ROM notice has to come before the settings are loaded, and the development mode notice
  // before the archives are opened.
  ExpectInOrder(run.out, {"M_InitArgv: ", "MOX -CDROM -DEBUGFILE -DEVPARM -FILE " + dir_.File("colours.wad") + "\r\n",
                          "CD-ROM Version: MOX.ini from c:\\kurndata\r\nM_LoadDefaults: ",
                          "I_InitTempFiles: ", "Development mode ON.\r\n", "PAK_InitFileSystem: "});
  EXPECT_NE(run.out.find("_debug0.txt\r\n"), std::string::npos) << run.out;
  // The copy's folder is writable, so it is the writable base folder as well.
  EXPECT_TRUE(std::filesystem::exists(dir_.File("DATA/LOGS/Mox_debug0.txt")));
  // The numbered log takes the place of the plain one, so having both would be wrong.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("DATA/LOGS/Mox_debug.txt")));
}

}  // namespace

namespace {

const std::vector<std::string> STARTUPLINES = {
    "Starting MOX version 2.05,  built ", "M_InitArgv: ", "M_LoadDefaults: ", "I_InitializeIO: ",
    "I_InitTempFiles: ", MISSINGDATA, "PAK_InitFileSystem: ",
    "Z_Init: Init zone memory allocation daemon, allocation 32 MB.\r\n",
    "I_InitInfo: Initialize information tables.\r\n", "Info_InitStateOwners(): Initialize State Owners.\r\n",
    "W_Init: Init WADfiles.\r\n", "TZ_InitTarnoAlias: ", "W_AutoLoadPakFiles: ",
    "TZ_InitWeaponStates: Initializing tarno weapons.\r\n", "DEH_Init: Initializing dehacked subsystem.\r\n",
    "DEH_ParseLumpName(): GAMEDEF lump not found, using defaults.\r\n", "SC_Init: Initializing script engine.\r\n",
    "PS_Init: Initializing PascalScript compiler.\r\n", "SC_ParseSndInfoLumps: Parsing SNDINFO lumps.\r\n",
    "SC_ParseActordefLumps: Parsing ACTORDEF lumps.\r\n", "DEH_ParseLumpName: DEHACKED lump not found.\r\n",
    "Info_CheckStates: Check states tables\r\n", "Info_SaveActions: Saving state actions\r\n",
    "T_Init: Initializing texture manager.\r\n", "V_Init: allocate screens.\r\n",
    "AM_Init: initializing automap.\r\n", "MObj_Init: initializing mobj commands.\r\n",
    "M_InitMenus: Initializing menus.\r\n", "D_IdentifyGameDirectories: Identify game directories.\r\n",
    " COLOURS\\\r\n TARNO\\\r\n TARNO1\\\r\n", "Info_InitRandom: Initializing randomizers.\r\n",
    "M_Init: Init miscellaneous info.\r\n", "I_DetectCPU: Detecting CPU extensions.\r\n",
    "MT_Init: Initializing multithreading utilities.\r\n",
    "W_InitPK3Sounds: Initializing sound files in pk3 filesystem\r\n", "R_Init: Init Rendering Engine.\r\n",
    "P_Init: Init Playloop state.\r\n", "TZ_LoadScoreTable: Loading score table.\r\n",
    "D_CheckNetGame: Checking network game status.\r\n", "S_Init: Setting up sound.\r\n",
    "HU_Init: Setting up heads up display.\r\n", "ST_Init: Init status bar.\r\n",
    "TZ_InitTarnoHud: Init TARNO HUD.\r\n", "I_InitGraphics: ", "I_Init: Setting up machine state.\r\n",
    "C_Init: Initializing console.\r\n", "PS_CompileAllScripts: Compiling all scripts.\r\n",
    "---------------------\r\nLoad time: ", " secs\r\n---------------------\r\n"};

// The steps between SHUTDOWN and SHUTDOWNEND, again as one string, so a shutdown step that prints
// a new line has to be added here at its place. The names under R_ShutDown each follow a line
// break instead of ending with one, which is why the breaks sit at the start of those pieces.
const std::string ENGINESHUTDOWN =
    "C_ShutDown: Shut down console.\r\n"
    "P_ShutDown: Shut down Playloop state.\r\n"
    "R_ShutDown: Shut down Rendering Engine.\r\n\r\nR_ShutDownLightBoost\r\nR_ShutDownLightTexture"
    "\r\nR_ShutDownFake3D\r\nR_ShutDown32Cache\r\nR_ShutDownInterpolation\r\nR_FreeTransparency8Tables"
    "\r\nR_ShutDownPrecalc\r\nR_ShutDownWallsCache8\r\nR_ShutDownWallsCache32\r\nR_ShutDownFlatsCache8"
    "\r\nR_ShutDownFlatsCache32\r\nR_ShutDownCustomColormaps\r\nR_ShutDownSprites\r\nR_FreeMemory"
    "\r\nR_VoxelsDone\r\nR_ShutDownDepthBuffer\r\nR_ShutDownZBuffer\r\nR_DynamicLightsDone\r\n"
    "Info_ShutDownRandom: Shut down randomizers.\r\n"
    "T_ShutDown: Shut down texture manager.\r\n"
    "M_ShutDownMenus: Shut down menus.\r\n"
    "TZ_ShutDownTarnoHud: Shut down TARNO HUD.\r\n"
    "TZ_SaveScoreTable: Saving score table.\r\n"
    "SC_ShutDown: Shut down script engine.\r\n"
    "PS_ShutDown: Shut down PascalScript compiler.\r\n"
    "DEH_ShutDown: Shut down dehacked subsystem.\r\n"
    "Info_ShutDown: Shut down game definition.\r\n"
    "PAK_ShutDown: Shut down PAK/ZIP/PK3/PK4 file system.\r\n"
    "E_ShutDown: Shut down ENKURN screen.\r\n"
    "Z_ShutDown: Shut down zone memory allocation daemon.\r\n"
    "W_ShutDown: Shut down WAD file system.\r\n"
    "TZ_ShutDownTarnoAlias: Shut down TARNO alias entries.\r\n"
    "V_ShutDown: Shut down screens.\r\n"
    "MT_ShutDown: Shut down multithreading utilities.\r\n"
    "AM_ShutDown: Shut down automap.\r\n"
    "MObj_ShutDown: Shut down mobjs.\r\n";

TEST_F(MoxProcessTest, EveryStartUpStepInOrderThenTheLoopUntilASignalQuits) {
  PaletteWad("colours.wad");
  // Both signals must lead to the same orderly quit. The second run starts in the folder the first
  // one left, with its saved settings and logs already there.
  for (int signal : {SIGTERM, SIGINT}) {
    const TRun run = RunUntilLoaded("-file colours.wad", signal);
    EXPECT_EQ(run.code, 0) << signal << "\n" << run.out;
    ExpectInOrder(run.out, STARTUPLINES);
    // Joining the three parts into one string demands the complete shutdown without a gap, where a
    // list would let other lines slip in between.
    ExpectInOrder(run.out, {"Load time: ", SHUTDOWN + ENGINESHUTDOWN + SHUTDOWNEND});
    EXPECT_EQ(run.out.find("Thinkers not initialized"), std::string::npos);
  }
}

TEST_F(MoxProcessTest, WithoutAnyDataTheStartUpStopsWithTheFatalError) {
  // The folder is empty, so the program never gets as far as being loaded; the run ends through
  // its own exit with code 1.
  const TRun run = RunUntilLoaded("");
  EXPECT_EQ(run.code, 1) << run.out;
  ExpectInOrder(run.out, {MISSINGDATA, "W_Init: Init WADfiles.\r\n",
                          "I_Error: W_InitMultipleFiles(): no files found\r\n", SHUTDOWN,
                          "I_ShutDownIO: Shut down input/output.\r\nHalt(1)\r\n"});
  // The load time is printed at the end of the start-up, so its absence shows that the error cut
  // the start-up short.
  EXPECT_EQ(run.out.find("Load time"), std::string::npos);
}

TEST_F(MoxProcessTest, AnUnnamedWadOfTheFolderIsTheLastResort) {
  PaletteWad("found.wad");
  // The WAD is deliberately not named. Without it the same kind of start ends in the "no files
  // found" error of the test above.
  const TRun run = RunUntilLoaded("-nothinkers");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"I_Warning: Thinkers not initialized.\r\n", "W_Init: Init WADfiles.\r\n",
                          "I_Warning: Loading unspecified wad file: found.wad\r\n", "V_Init: ", "Load time: ",
                          ENGINESHUTDOWN});
}

// GAMEDEF, then DEHACKED, then the files after -deh up to the next switch;
// each sets a start-up text, printed once all patches are read.
TEST_F(MoxProcessTest, PatchesLoadInTheirOrder) {
  TWadWriter wad;
  // STARTUP2 is set here only to be replaced by a.deh. If the lump were read after the files, LOST
  // would be printed instead of FROM A.
  wad.AddString("GAMEDEF", "[STRINGS]\nSTARTUP0 = from gamedef\nSTARTUP2 = lost\n");
  wad.AddString("DEHACKED", "[STRINGS]\nSTARTUP1 = from dehacked\n");
  PaletteWad("p.wad", &wad);
  std::ofstream(dir_.File("a.deh")) << "[STRINGS]\nSTARTUP2 = from a\n";
  std::ofstream(dir_.File("b.deh")) << "[STRINGS]\nSTARTUP3 = from b\n";
  // The switch -turbo ends the list of patch files, so neither it nor its number may be taken for
  // another patch.
  const TRun run = RunUntilLoaded("-file p.wad -deh a.deh b.deh -turbo 50");
  EXPECT_EQ(run.code, 0) << run.out;
  // The four texts must follow one another directly and in upper case, although the patches give
  // them in lower case.
  ExpectInOrder(run.out, {"DEH_Init: ", "SC_Init: ", " parsing file " + dir_.File("a.deh") + "\r\n",
                          " parsing file " + dir_.File("b.deh") + "\r\n",
                          "Info_CheckStates: ", "FROM GAMEDEF\r\nFROM DEHACKED\r\nFROM A\r\nFROM B\r\n", "Load time: "});
  // With both lumps present, the lines that report a missing one must not appear, nor may the
  // replaced text.
  for (const char* absent : {"DEH_ParseLumpName", "DEH_ParseFile()", "LOST"})
    EXPECT_EQ(run.out.find(absent), std::string::npos) << absent;

  // The same WAD with both lumps switched off: their texts must vanish, and a lump that was
  // skipped on purpose must not be reported as missing.
  const TRun skipped = RunUntilLoaded("-file p.wad -internalgamedef -nowaddehacked");
  EXPECT_EQ(skipped.code, 0) << skipped.out;
  for (const char* absent : {"FROM GAMEDEF", "FROM DEHACKED", "DEH_ParseLumpName"})
    EXPECT_EQ(skipped.out.find(absent), std::string::npos) << absent;
}

TEST_F(MoxProcessTest, ResponseFileWordsJoinTheCommandLine) {
  PaletteWad("a.wad");
  TWadWriter second;
  // An empty GAMEDEF is enough to count as found, which the last check of this test relies on. It
  // is also the only lump, hence "1 lump" in the singular below.
  second.AddString("GAMEDEF", "");
  ASSERT_TRUE(second.SaveToFile(dir_.File("b.wad")));
  // The line break inside the file has to separate words just as a space does: b.wad ends the file
  // list and -turbo begins a new switch.
  std::ofstream(dir_.File("r.txt")) << "-file a.wad b.wad\r\n-turbo 50";
  // The second response file does not exist; that is reported, and the start-up goes on.
  const TRun run = RunUntilLoaded("@r.txt @none.txt");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"M_InitArgv: ", "Found response file r.txt!\r\n", "\r\nNo such response file: none.txt!\r\n",
                          " turbo scale: 50\r\n", "W_Init: ", "a.wad (95 lumps)\r\n", "b.wad (1 lump)\r\n",
                          "DEH_Init: ", "SC_Init: ", "DEH_ParseLumpName: DEHACKED lump not found.\r\n",
                          "D_IdentifyGameDirectories: ", " A\\\r\n B\\\r\n TARNO\\\r\n", "Load time: "});
  EXPECT_EQ(run.out.find("GAMEDEF lump not found"), std::string::npos) << run.out;
}

// Quitting in order keeps the recording: the demo file is written first and
// the program still ends with code 0; another run plays it to its end.
TEST_F(MoxProcessTest, ARecordingEndedBySigtermIsWrittenAndPlaysToItsEnd) {
  PlayWad("play.wad");
  const TRun record = RunUntilLoaded("-file play.wad -record mine -dontsavedefaults", SIGTERM, 300);
  EXPECT_EQ(record.code, 0) << record.out;
  const std::string demo = ReadAll(dir_.File("mine.lmp"));
  // Must stop the test on failure: with a shorter file the unsigned subtraction below would wrap
  // round, and back() needs at least one byte.
  ASSERT_GE(demo.size(), 23u) << record.out;
  EXPECT_EQ(demo.substr(0, 5), "DEMO\xcd");
  // Apart from 23 fixed bytes, the closing one included, the file must consist of whole 11-byte
  // steps. A demo of 408 bytes, for example, leaves 385, which is 35 steps; a recording cut off in
  // the middle of a step leaves a remainder.
  EXPECT_EQ((demo.size() - 23) % 11, 0u);
  // The cast matters where char is signed: there the byte 0x80 reads as -128 and would not equal
  // 128.
  EXPECT_EQ(static_cast<uint8_t>(demo.back()), 0x80);

  // The start-up adds the demo as a resource file: it plays as the lump.
  const TRun play = Run("-file play.wad -playdemo mine -dontsavedefaults");
  // No signal is sent; the program has to leave by itself with code 0 when the demo is over.
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_NE(play.out.find("Playing demo mine\r\n"), std::string::npos) << play.out;
  EXPECT_EQ(play.out.find("I_Error"), std::string::npos) << play.out;
}

}  // namespace

namespace {

// The first frames of a warped level with seven screen blocks: the border
// (bright pictures round the window, the dark flat behind) is in the shot.
TEST_F(MoxProcessTest, AWarpedLevelShowsTheViewBorderInItsScreenshot) {
  TWadWriter wad;
  TMapBuilder map = TwoRoomsWithNode();
  map.things = {{64, 64, 0, 1, 7}};
  map.Write(wad);
  // A flat is 64 by 64 pixels of one byte each, hence 4096 bytes, all set to the same colour.
  AddLump(wad, "TZXF0000", std::string(4096, '\x10'));
  // The length of the name tells the pieces apart: six letters, as in brdr_t, is an edge and gets
  // 8, while seven, as in brdr_tl, is a corner and gets 3. All use the same bright colour.
  for (const char* name : {"brdr_t", "brdr_b", "brdr_l", "brdr_r", "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"})
    AddLump(wad, name, SolidPatch(std::string(name).size() == 6 ? 8 : 3, 8, 240));
  PaletteWad("play.wad", &wad);
  std::ofstream(dir_.File("blocks.ini")) << "[MOX ver 2.05]\r\nscreenblocks=7\r\n";
  const TRun run = RunUntilScreenshot("-file play.wad -warp 1 1 -autoscreenshot -dontsavedefaults -config " +
                                      dir_.File("blocks.ini"));
  EXPECT_EQ(run.code, 0) << run.out;
  TPNGObject png;
  ASSERT_TRUE(LastScreenshot(png)) << run.out << ScreenshotListing();
  // The pixel positions below are fixed numbers for a picture 640 wide, twice the virtual 320, so
  // another width has to stop the test here.
  ASSERT_EQ(png.Width(), 640);
  const auto red = [&](int32_t x, int32_t y) { return png.GetPixel(x, y) & 0xff; };
  // Top-left corner picture at virtual (45, 22); the flat at the top left.
  EXPECT_GT(red(90, 44), 200u);
  // The same row in the middle of the screen, virtual (160, 22), lies on the top edge picture.
  EXPECT_GT(red(320, 44), 200u);
  // The outermost pixels, at the corner and at the right side, lie outside the frame, where only
  // the dark flat may show.
  EXPECT_LT(red(0, 0), 40u);
  EXPECT_LT(red(639, 300), 40u);
}

}  // namespace

namespace {

// The warped level's screenshot shows its walls across the middle of the
// view, and no loop says it is missing.
class MoxWallsTest : public MoxProcessTest {
 protected:
  // Each case passes only its settings lines; they are written after the section header, and an
  // empty string leaves every setting at its default. The map, the command line and the checks are
  // the same for all cases.
  void ExpectWallsAcross(const std::string& settings) {
    TWadWriter wad;
    TMapBuilder map = TwoRoomsWithNode();
    // Texture 0 (WALL) stands for none; SKY1 is the first one drawn.
    for (const TMapLine& line : map.lines)
      if (line.back == 0xFFFF) map.sides[line.front].middle = "SKY1";
    map.things = {{64, 64, 0, 1, 7}};
    map.Write(wad);
    PaletteWad("walls.wad", &wad);
    std::ofstream(dir_.File("walls.ini")) << "[MOX ver 2.05]\r\n" << settings;
    const TRun run = RunUntilScreenshot("-file walls.wad -warp 1 1 -autoscreenshot -dontsavedefaults -config " +
                                        dir_.File("walls.ini"));
    EXPECT_EQ(run.code, 0) << run.out;
    // A drawing loop that is missing announces itself with this text, which would explain a gap in
    // the walls better than the pixel count does.
    EXPECT_EQ(run.out.find("(): not built"), std::string::npos) << run.out;
    TPNGObject png;
    ASSERT_TRUE(LastScreenshot(png)) << run.out << ScreenshotListing();
    ASSERT_EQ(png.Width(), 640);
    // The bottom row keeps the fill where nothing covers it.
    const uint32_t fill = png.GetPixel(0, png.Height() - 1);
    // Each comparison adds 0 or 1. The total reaches 640 only if every column of the middle row
    // differs from the fill, so one undrawn column gives 639 and fails.
    int32_t walls = 0;
    for (int32_t x = 0; x < 640; x++) walls += png.GetPixel(x, png.Height() / 2) != fill;
    EXPECT_EQ(walls, 640) << run.out;
  }
};

TEST_F(MoxWallsTest, WithTheDirectEightBitLoops) {
  // Turns off batching, light maps and threads along with 32-bit colour, so the plain 8-bit loops
  // have to draw the walls by themselves.
  ExpectWallsAcross("detaillevel=0\r\noptimizedcolumnrendering=0\r\nr_uselightmaps=0\r\nusemultithread=0\r\n");
}

// The other settings at their defaults: batched walls with depth records.
TEST_F(MoxWallsTest, WithTheBatchedEightBitLoopsAndDepthRecords) { ExpectWallsAcross("detaillevel=0\r\n"); }

// The default settings: 32 bits, batched walls, depth records. The texels
// cached before the level's palette was set are made again once it is.
TEST_F(MoxWallsTest, WithTheDefaultSettings) { ExpectWallsAcross(""); }

}  // namespace

namespace {

// The sample's first level draws the same screenshot with its frames threaded
// and not, in both depths.
TEST_F(MoxProcessTest, ThreadedFramesShowTheSampleAsOneThreadDoes) {
  // The sample data and the engine archive are placed in the test's folder under their usual
  // names, so the runs below need no -file switch.
  for (const char* name : {"MOXSAMPLE.DAT", "MOX.pk3"})
    std::filesystem::copy_file(std::string(MOX_BIN_DIR) + "/" + name, dir_.File(name));
  for (const char* depth : {"0", "1"}) {
    // Indexed by the threading setting: 0 holds the picture of the single thread, 1 that of the
    // threaded run.
    std::vector<uint32_t> frames[2];
    for (const int32_t threaded : {0, 1}) {
      const std::string ini = dir_.File("threads" + std::to_string(threaded) + ".ini");
      std::ofstream(ini) << "[MOX ver 2.05]\r\ndetaillevel=" << depth << "\r\nusemultithread=" << threaded
                         << "\r\nshowbriefingscreen=0\r\n";
      // Without the game's types nothing in view moves or animates, so the
      // two runs' last frames show the same moment whenever they are taken.
      const TRun run = RunUntilScreenshot("-warp 1 1 -noactordef -autoscreenshot -dontsavedefaults -config " + ini);
      EXPECT_EQ(run.code, 0) << run.out;
      TPNGObject png;
      ASSERT_TRUE(LastScreenshot(png)) << run.out << ScreenshotListing();
      for (int32_t y = 0; y < png.Height(); y++)
        for (int32_t x = 0; x < png.Width(); x++) frames[threaded].push_back(png.GetPixel(x, y));
      // Without this the second run could pass on the first run's picture: if it took none of its
      // own, LastScreenshot would still find the old one.
      std::filesystem::remove_all(dir_.File("DATA/SCREENSHOTS"));
    }
    // Two empty pictures would compare equal, so at least one has to be shown to hold pixels.
    EXPECT_FALSE(frames[0].empty());
    // Compared as a plain condition, so a mismatch names the depth and does not print pixel
    // values.
    EXPECT_TRUE(frames[0] == frames[1]) << "detaillevel " << depth;
  }
}

// The sample's second level out of the box: from the control room the view
// reaches across the open yard, whose sky shows above its far wall, and no
// column of the horizon is left undrawn.
TEST_F(MoxProcessTest, TheSampleYardShowsItsSkyThroughTheOpenWall) {
  for (const char* name : {"MOXSAMPLE.DAT", "MOX.pk3"})
    std::filesystem::copy_file(std::string(MOX_BIN_DIR) + "/" + name, dir_.File(name));
  // The plain 8-bit loops on one thread, and no briefing screen that could stand in front of the
  // level when the picture is taken.
  std::ofstream(dir_.File("yard.ini")) << "[MOX ver 2.05]\r\ndetaillevel=0\r\noptimizedcolumnrendering=0\r\n"
                                          "r_uselightmaps=0\r\nusemultithread=0\r\nshowbriefingscreen=0\r\n";
  const TRun run = RunUntilScreenshot("-warp 1 2 -autoscreenshot -dontsavedefaults -config " + dir_.File("yard.ini"));
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.find("(): not built"), std::string::npos) << run.out;
  TPNGObject png;
  ASSERT_TRUE(LastScreenshot(png)) << run.out << ScreenshotListing();
  ASSERT_EQ(png.Width(), 640);
  // Shift 0 gives the red byte of a pixel, 8 the green and 16 the blue.
  const auto channel = [&](int32_t x, int32_t y, int32_t shift) { return (png.GetPixel(x, y) >> shift) & 0xff; };
  int32_t dark = 0, sky = 0;
  // Twenty columns at either side are left out, so 600 are examined.
  for (int32_t x = 20; x < 620; x++) {
    // A pixel counts as undrawn when all three channels are below 16; a dark but coloured pixel
    // with one channel at 16 or more does not.
    dark += channel(x, 185, 0) < 16 && channel(x, 185, 8) < 16 && channel(x, 185, 16) < 16;
    // Sky is strong blue with limited red. The limit on red keeps out white and light grey, whose
    // blue is just as high: blue 220 with red 90 counts, blue 220 with red 220 does not.
    for (int32_t y = 150; y < 200; y++) sky += channel(x, y, 16) > 200 && channel(x, y, 0) < 130;
  }
  // Row 185 stands for the horizon, and a single black pixel in it fails the test, whereas for the
  // sky one matching pixel among the 50 rows is enough.
  EXPECT_EQ(dark, 0);
  EXPECT_GT(sky, 0);
}

}  // namespace
