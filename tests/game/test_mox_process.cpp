// Drives the built program as a process, headless, in a folder of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../resources/pak_fixtures.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"

namespace {

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TRun {
  int code = -1;
  std::string out;
};

// The program changes to its own folder, so a copy in the temp folder writes
// its logs and configuration there.
class MoxProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(MOX_BIN_DIR) + "/mox", dir_.File("mox"));
  }
  TRun Run(const std::string& args) {
    const std::string command = "cd '" + dir_.Path() +
                                "' && XDG_DATA_HOME='" + dir_.Path() + "/xdg' MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                                "timeout 60 ./mox " + args + " >stdout.txt 2>stderr.txt";
    TRun run;
    const int status = std::system(command.c_str());
    if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    run.out = ReadAll(dir_.File("stdout.txt"));
    return run;
  }
  TTempDir dir_;
};

// Each line must follow the one before it in the text.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    at = found + line.size();
  }
}

const std::string SHUTDOWN =
    "\r\nI_Destroy: Game finished.\r\n\r\n"
    "D_QuitNetGame: Quit network game.\r\n"
    "I_ShutDownSound: Shut down sound.\r\n"
    "I_ShutDownMusic: Shut down music.\r\n"
    "I_ShutDownInput: Shut down input.\r\n"
    "M_SaveDefaults: Saving defaults.\r\n"
    "I_ShutDownGraphics: Shut down graphics.\r\n"
    "D_ShutDown: Shut down kurn engine.\r\n";

const std::string SHUTDOWNEND =
    "I_ShutDownNetwork: Shut down network.\r\n"
    "I_RestoreDesktop: Restoring desktop.\r\n"
    "I_ShutDownTempFiles: Shut down temporary file managment.\r\n"
    "I_ShutDownIO: Shut down input/output.\r\nHalt(0)\r\n";

TEST_F(MoxProcessTest, StartsUpAndQuitsInOrder) {
  const TRun run = Run("");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"Starting MOX version 2.05,  built ",
                          "M_InitArgv: Initializing command line parameters.\r\nMOX\r\n",
                          "M_LoadDefaults: ", "I_InitializeIO: ",
                          " error output to: DATA\\LOGS\\Mox_stderr.txt\r\n", "PAK_InitFileSystem: ",
                          "Z_Init: ", "M_Init: ", "I_DetectCPU: ", "MT_Init: ", "I_Init: ",
                          "C_Init: ", "---------------------\r\nLoad time: ",
                          " secs\r\n---------------------\r\n", SHUTDOWN, "T_ShutDown: ", "PAK_ShutDown: ",
                          "Z_ShutDown: ", "W_ShutDown: ", SHUTDOWNEND});
  EXPECT_EQ(run.out.substr(run.out.size() - SHUTDOWNEND.size()), SHUTDOWNEND);
  EXPECT_EQ(run.out.find("Development mode ON."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("CD-ROM Version"), std::string::npos) << run.out;

  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), "");
  EXPECT_TRUE(std::filesystem::exists(dir_.File("DATA/LOGS/Mox_debug.txt")));
  // mirror_stdout is on by default: the console's log holds the start-up too.
  // The command line is read inside the start-up, so its echo is kept too.
  const std::string log = ReadAll(dir_.File("DATA/LOGS/Mox_stdout.txt"));
  ExpectInOrder(log, {"Starting MOX version 2.05,  built ", "M_InitArgv: ", "MOX\r\n",
                      "M_LoadDefaults: Load system defaults.\r\n", "C_Init: ", SHUTDOWN,
                      "I_ShutDownIO: Shut down input/output.\r\nHalt(0)\r\n"});
  EXPECT_EQ(ReadAll(dir_.File("MOX.ini")).substr(0, 15), "[MOX ver 2.05]\r");
}

TEST_F(MoxProcessTest, BuildsTheInformationTablesAndFreesThem) {
  const TRun run = Run("");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"Z_Init: ", "I_InitInfo: Initialize information tables.\r\n",
                          "Info_InitStateOwners(): Initialize State Owners.\r\n",
                          "Info_CheckStates: Check states tables\r\n", "Info_SaveActions: Saving state actions\r\n",
                          "T_Init: ", "Info_InitRandom: Initializing randomizers.\r\n", "M_Init: ", SHUTDOWN,
                          "C_ShutDown: ", "Info_ShutDownRandom: Shut down randomizers.\r\n", "T_ShutDown: ",
                          "Info_ShutDown: Shut down game definition.\r\n", "PAK_ShutDown: ", SHUTDOWNEND});
  EXPECT_EQ(run.out.find("Thinkers not initialized."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("infinite loop"), std::string::npos) << run.out;
}

TEST_F(MoxProcessTest, StartsWithoutThinkers) {
  const TRun run = Run("-nothinkers");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"Z_Init: ", "I_Warning: Thinkers not initialized.\r\n",
                          "Info_InitStateOwners(): Initialize State Owners.\r\n", "Info_SaveActions: ",
                          SHUTDOWN, "Info_ShutDown: ", SHUTDOWNEND});
  EXPECT_EQ(run.out.find("I_InitInfo: Initialize information tables."), std::string::npos) << run.out;
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), "I_Warning: Thinkers not initialized.\r\n");
}

TEST_F(MoxProcessTest, BuildsTheLumpDirectoryFromTheCommandLine) {
  TWadWriter wad;
  wad.AddString("TARNOINF", "STBAR=StatusBarImage\r\n");
  wad.AddString("STBAR", "bar");
  ASSERT_TRUE(wad.SaveToFile(dir_.File("Extra.wad")));
  ASSERT_TRUE(wad.SaveToFile(dir_.File("second.wad")));

  // Names on a case-sensitive file system keep their spelling; -file and a
  // bare .wad word both add a file, each once.
  const TRun run = Run("-file Extra.wad second.wad Extra.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"PAK_InitFileSystem: ", "Z_Init: ", "W_Init: Init WADfiles.\r\n",
                          "Extra.wad (2 lumps)\r\n", "second.wad (2 lumps)\r\n",
                          "TZ_InitTarnoAlias: ", "W_AutoLoadPakFiles: ", "C_Init: ", SHUTDOWN,
                          "TZ_ShutDownTarnoAlias: ", SHUTDOWNEND});
  const size_t first = run.out.find("Extra.wad (2 lumps)");
  EXPECT_EQ(run.out.find("Extra.wad (2 lumps)", first + 1), std::string::npos) << run.out;
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), "");
}

TEST_F(MoxProcessTest, OpensScreensAndVideoWithAPalette) {
  TWadWriter wad;
  std::string palette(768, '\0');
  for (int i = 0; i < 768; i++) palette[i] = static_cast<char>(i / 3);
  wad.AddString("PALETTE", palette);
  ASSERT_TRUE(wad.SaveToFile(dir_.File("colours.wad")));
  const TRun run = Run("-file colours.wad");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"W_Init: Init WADfiles.\r\n", "T_Init: Initializing texture manager.\r\n",
                          "V_Init: allocate screens.\r\n", "MT_Init: ",
                          "I_InitGraphics: Initializing directdraw.\r\n", "I_Init: ", SHUTDOWN,
                          "TZ_ShutDownTarnoAlias: ", "V_ShutDown: Shut down screens.\r\n", "MT_ShutDown: ",
                          SHUTDOWNEND});
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), "");
}

// WADs inside an archive given with -pakfile alone still reach the lump
// directory.
TEST_F(MoxProcessTest, PakFileWadsBuildTheLumpDirectoryWithoutFile) {
  TWadWriter wad;
  wad.AddString("INNER", "inner");
  TDMemoryStream bytes;
  wad.SaveToStream(bytes);
  const std::string inner(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
  pakfix::WriteFile(dir_.File("extra.pak"), pakfix::PackBytes({{"maps/inner.wad", inner}}));
  const TRun run = Run("-pakfile extra.pak");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"PAK_InitFileSystem: ", "extra.pak\r\n", "Z_Init: ",
                          "W_Init: Init WADfiles.\r\n", "W_RuntimeLoad(): adding MAPS\\INNER.WAD\r\n",
                          "W_InitLumpHash: ", "TZ_InitTarnoAlias: ", "C_Init: ", SHUTDOWN});
}

TEST_F(MoxProcessTest, AFatalErrorIsLoggedShownAndEndsWithCodeOne) {
  std::ofstream(dir_.File("LONGNAME1.LMP")) << "data";
  const TRun run = Run("-file LONGNAME1.LMP");
  EXPECT_EQ(run.code, 1) << run.out;
  const std::string message = "ExtractFileBase(): Filename base of " + dir_.File("LONGNAME1.LMP") + " >8 chars";
  ExpectInOrder(run.out, {"W_Init: Init WADfiles.\r\n", "I_Error: " + message + "\r\n", SHUTDOWN,
                          "I_ShutDownIO: Shut down input/output.\r\nHalt(1)\r\n"});
  // Headless, the error box goes to stderr.
  EXPECT_NE(ReadAll(dir_.File("stderr.txt")).find(message), std::string::npos);
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), "I_Error: " + message + "\r\n");
  const std::string cache = ReadAll(dir_.File("Tarno_stdout.cachedbuffer.txt"));
  ExpectInOrder(cache, {"M_LoadDefaults: Load system defaults.\r\n", "W_Init: Init WADfiles.\r\n"});
}

TEST_F(MoxProcessTest, DontSaveDefaultsSkipsTheConfigurationFile) {
  const TRun run = Run("-dontsavedefaults");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.find("M_SaveDefaults"), std::string::npos) << run.out;
  ExpectInOrder(run.out, {"I_ShutDownInput: Shut down input.\r\nI_ShutDownGraphics: ", SHUTDOWNEND});
  EXPECT_FALSE(std::filesystem::exists(dir_.File("MOX.ini")));
}

TEST_F(MoxProcessTest, DebugFileNumbersTheDebugLogInCDROMMode) {
  const TRun run = Run("-cdrom -debugfile -devparm");
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"M_InitArgv: ", "MOX -CDROM -DEBUGFILE -DEVPARM\r\n",
                          "CD-ROM Version: MOX.ini from c:\\kurndata\r\nM_LoadDefaults: ",
                          "I_InitTempFiles: ", "Development mode ON.\r\n", "PAK_InitFileSystem: "});
  EXPECT_NE(run.out.find("_debug0.txt\r\n"), std::string::npos) << run.out;
  // The copy's folder is writable, so it is the writable base folder as well.
  EXPECT_TRUE(std::filesystem::exists(dir_.File("DATA/LOGS/Mox_debug0.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("DATA/LOGS/Mox_debug.txt")));
}

}  // namespace
