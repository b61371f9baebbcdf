// The built program with a WAD whose AUTOEXEC lump tries to rewrite the
// player's default parameters and to read an endless device at start-up.
#include "mox_process_fixture.h"

namespace {

TEST_F(MoxProcessTest, AnAutoexecLumpNeitherRewritesTheDefaultParametersNorHangs) {
  TWadWriter wad;
  wad.AddString("PLAYPAL", std::string(768, '\0'));
  wad.AddString("AUTOEXEC", "savelumptodisk PLAYPAL Tarno32.cmd\r\nexec /dev/zero\r\nprintf after the lump\r\n");
  PaletteWad("hostile.wad", &wad);
  const std::string params = "-file hostile.wad\r\n";
  {
    std::ofstream out(dir_.File("Tarno32.cmd"), std::ios::binary);
    out << params;
  }
  const std::string folder = std::filesystem::canonical(dir_.Path()).string();
  // A hang at start-up never prints the lump's last line.
  const TRun run =
      RunUntil("", [this] { return ReadAll(dir_.File("stdout.txt")).find("after the lump") != std::string::npos; });
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"hostile.wad (", "C_RunAutoExec()\r\n",
                          "I_Warning: savelumptodisk: File Tarno32.cmd refused in a command from the game data: "
                          "outside " + folder + "/DATA/\r\n",
                          "I_Warning: exec: Command file /dev/zero refused in a command from the game data: outside "
                          "the game folders\r\n",
                          "after the lump\r\n"});
  EXPECT_EQ(ReadAll(dir_.File("Tarno32.cmd")), params);
}

}  // namespace
