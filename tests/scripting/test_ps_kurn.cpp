// The compiled-script format, its loading, the units a script names and what
// SYSTEM gives every script.
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "ps_fixture.h"
#include "scripting/ps_units.h"

namespace {

using CompiledScripts = ScriptTest;

// Checks the container around compiled scripts: four magic bytes, a 32-bit number, the length of a
// text header, the header itself, then bytecode. The header lists the game name and the units, a
// line each, and loading uses it to decide which natives to register. Header cuts out that text,
// reading its little-endian length at byte 8 and its start at byte 12. Most tests compile a
// source, load the result into a TKurnExec, sometimes after altering bytes, and read the script's
// globals after RunMain.
std::string Header(const std::vector<uint8_t>& compiled) {
  const uint32_t n = compiled[8] | compiled[9] << 8 | compiled[10] << 16 | static_cast<uint32_t>(compiled[11]) << 24;
  return std::string(compiled.begin() + 12, compiled.begin() + 12 + n);
}

TEST_F(CompiledScripts, StartUpBuildsTheUnitTableAndTheGlobalItem) {
  std::vector<std::string> names;
  for (const auto& list : PS_ProcedureLists()) names.push_back(list->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"PS_FIXED", "PS_GAME", "PS_OVERLAY", "SYSTEM"}));
  ASSERT_EQ(Manager().Count(), 1);
  EXPECT_EQ(Manager().Items[0].Id, "GLOBAL");
  for (const char* name : {"compile", "compilescript", "pscomp"}) EXPECT_TRUE(C_CmdExists(name)) << name;
  // Constructing another compiler after start-up is a fatal error.
  EXPECT_THROW(TKurnCompiler(), TFatalError);
}

TEST_F(CompiledScripts, WritesTheHeaderBeforeTheBytecode) {
  bool ok = false;
  const std::vector<uint8_t> compiled = Compile("begin end.", &ok);
  ASSERT_TRUE(ok);
  // 27 bytes are 12 of fixed fields and 15 of text: "Tarno" and "SYSTEM" with their line ends take
  // 7 and 8. The expected string is given its length because it contains zero bytes.
  const std::string head = Text(compiled).substr(0, 27);
  EXPECT_EQ(head, std::string("QZPS\x67\0\0\0\x0F\0\0\0Tarno\r\nSYSTEM\r\n", 27));
  TPLProgram program;
  EXPECT_TRUE(PL_ReadBytecode(compiled.data() + 27, compiled.size() - 27, program));
}

TEST_F(CompiledScripts, ListsTheUnitsTheScriptNamed) {
  // SYSTEM is listed even if unnamed, and a repeated unit appears once, whatever its case. ALL
  // adds the other units ahead of itself. The last source shows that a lone "begin" compiles.
  const struct {
    const char* source;
    const char* header;
  } cases[] = {
      {"uses all; begin end.", "Tarno\r\nSYSTEM\r\nPS_FIXED\r\nPS_GAME\r\nPS_OVERLAY\r\nALL\r\n"},
      {"uses ps_game; begin end.", "Tarno\r\nSYSTEM\r\nPS_GAME\r\n"},
      {"uses Ps_Game, system, PS_GAME; begin end.", "Tarno\r\nSYSTEM\r\nPS_GAME\r\n"},
      {"uses all, ps_fixed; begin end.", "Tarno\r\nSYSTEM\r\nPS_FIXED\r\nPS_GAME\r\nPS_OVERLAY\r\nALL\r\n"},
      {"begin", "Tarno\r\nSYSTEM\r\n"},
  };
  for (const auto& c : cases) {
    bool ok = false;
    const std::vector<uint8_t> compiled = Compile(c.source, &ok);
    EXPECT_TRUE(ok) << c.source << Messages();
    EXPECT_EQ(Header(compiled), c.header) << c.source;
  }
  EXPECT_EQ(Header(Compile("uses all; begin end.")).size(), 51u);
}

TEST_F(CompiledScripts, AnUnknownUnitFailsWithTwoErrors) {
  // Starts as true, so the false below must come from the compilation.
  bool ok = true;
  Compile("uses foo; begin end.", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Messages(), "[Error] (1:6): Unknown identifier ''\n[Error] (1:6): Unit 'FOO' not found or contains errors\n");
}

TEST_F(CompiledScripts, DefinesTheGameAndTheDeveloperSwitch) {
  const std::string source = "var t, d: Integer; begin {$IFDEF TARNO} t := 1; {$ENDIF} {$IFDEF DEVPARM} d := 1; {$ENDIF} end.";
  for (bool dev : {false, true}) {
    devparm = dev;
    TKurnExec exec(Manager().ClassImporter);
    // DEVPARM is decided while compiling, so the source is compiled anew for each value of
    // devparm.
    ASSERT_TRUE(exec.LoadData(Compile(source)));
    ASSERT_TRUE(exec.Exec.RunMain());
    EXPECT_EQ(IntGlobal(exec.Exec, "T"), 1);
    EXPECT_EQ(IntGlobal(exec.Exec, "D"), dev ? 1 : 0);
  }
}

TEST_F(CompiledScripts, RefusesShortDamagedAndForeignData) {
  // Drops the 12 fixed bytes and the 15-byte header, leaving bare bytecode to put behind altered
  // headers.
  const std::string bytecode = Text(Compile("begin end.")).substr(27);
  const std::string head = std::string("QZPS\x67\0\0\0", 8);
  // In order: data too short for the magic, a 3-byte header, another number in the second field, a
  // header length of 255 past the end, a header naming no unit, and a game name differing only in
  // case. The last is the one refusal that prints a warning.
  const struct {
    std::string data;
    const char* printed;
  } cases[] = {
      {"QZP", ""},
      {head + std::string("\x03\0\0\0", 4) + "abc", ""},
      {std::string("QZPS\x66\0\0\0\x0F\0\0\0", 12) + "Tarno\r\nSYSTEM\r\n" + bytecode, ""},
      {head + std::string("\xFF\0\0\0", 4) + "Tarno\r\nSYSTEM\r\n", ""},
      {head + std::string("\x07\0\0\0", 4) + "Tarno\r\n" + bytecode, ""},
      {head + std::string("\x0F\0\0\0", 4) + "tarno\r\nSYSTEM\r\n" + bytecode,
       "I_Warning: TKurnExec.LoadData(): Can not load \"tarno\" compiled script while playing \"Tarno\"\r\n"},
  };
  for (const auto& c : cases) {
    TKurnExec exec(Manager().ClassImporter);
    TCapturePrint print;
    EXPECT_FALSE(exec.LoadData(Bytes(c.data))) << c.data.size();
    EXPECT_EQ(print.Text(), c.printed) << c.data.size();
  }
}

TEST_F(CompiledScripts, LoadsPastAnUnknownUnitAndBareBytecode) {
  const std::string bytecode = Text(Compile("begin end.")).substr(27);
  TKurnExec exec(Manager().ClassImporter);
  TCapturePrint print;
  // The header length 0x0C covers "Tarno" and "FOO" with their line ends, 7 + 5 bytes. An unknown
  // unit costs a warning, not the load.
  EXPECT_TRUE(exec.LoadData(Bytes(std::string("QZPS\x67\0\0\0\x0C\0\0\0", 12) + "Tarno\r\nFOO\r\n" + bytecode)));
  EXPECT_EQ(print.Text(), "I_Warning: RegisterRTLUnit(): Unknown RTL unit FOO\r\n");
  print.Clear();
  // Data without the magic bytes is taken as bytecode directly.
  EXPECT_TRUE(exec.LoadData(Bytes(bytecode)));
  EXPECT_EQ(print.Text(), "");
}

// A unit's natives bind by their own declarations, whichever units the last
// compilation declared.
TEST_F(CompiledScripts, AUnitLoadsAfterACompilationThatNeverNamedIt) {
  PS_FindProcedureList("PS_GAME")->Add("function GameTwice(x: Integer): Integer", [](TPLNativeCall& call) {
    call.ReturnInt(call.Int(0) * 2);
    return true;
  });
  const std::vector<uint8_t> game = Compile("uses ps_game; var r: Integer; begin r := GameTwice(21); end.");
  bool ok = false;
  // Compiles a program without PS_GAME in between, so the load below cannot lean on declarations
  // left by the compiler.
  Compile("begin end.", &ok);
  ASSERT_TRUE(ok);
  TKurnExec exec(Manager().ClassImporter);
  ASSERT_TRUE(exec.LoadData(game)) << exec.ErrorText();
  ASSERT_TRUE(exec.Exec.RunMain());
  EXPECT_EQ(IntGlobal(exec.Exec, "R"), 42);
  TKurnExec plain(Manager().ClassImporter);
  std::vector<uint8_t> systemonly = game;
  // Cuts the 9 bytes of the PS_GAME line, which follow the 15 bytes for the game name and SYSTEM,
  // and the next statement sets the length to match. The bytecode still needs GameTwice, so
  // loading must fail.
  systemonly.erase(systemonly.begin() + 12 + 15, systemonly.begin() + 12 + 24);
  systemonly[8] = 15;
  EXPECT_FALSE(plain.LoadData(systemonly));
}

TEST_F(CompiledScripts, EveryScriptSeesTheSystemUnit) {
  // The script's clock follows the level time: 2100 tics at 35 a second make Now one minute, while
  // Date stays 0.
  leveltime = 2100;
  const std::string source =
      "var a: TActorArray; i: TIntegerArray; e: TExtendedArray; f: float; r: real; x: fixed_t; g: angle_t;"
      " d: TDateTime; day, unix: Int64; wd, maxi, centre, today: Integer; n: Extended; secs: Double;\n"
      "begin d := EncodeDate(2000, 1, 1); unix := DateTimeToUnix(25569); wd := DayOfWeek(0); maxi := MAXINT;"
      " centre := alCenter; n := NaN; secs := Now * 86400.0;"
      " if (Date = 0) and (DateToStr(EncodeDate(2024, 2, 29)) = '2024-02-29') then today := 1; end.";
  bool ok = false;
  const std::vector<uint8_t> compiled = Compile(source, &ok);
  ASSERT_TRUE(ok) << Messages();
  TKurnExec exec(Manager().ClassImporter);
  ASSERT_TRUE(exec.LoadData(compiled));
  ASSERT_TRUE(exec.Exec.RunMain()) << exec.ErrorText();
  // Dates count days from 30 December 1899, so 1 January 2000 is 36526 and the Unix epoch is
  // 25569. Day 0 was a Saturday, which DayOfWeek numbers 7.
  EXPECT_EQ(RealGlobal(exec.Exec, "D"), 36526.0);
  EXPECT_EQ(IntGlobal(exec.Exec, "UNIX"), 0);
  EXPECT_EQ(IntGlobal(exec.Exec, "WD"), 7);
  EXPECT_EQ(IntGlobal(exec.Exec, "MAXI"), 2147483647);
  EXPECT_EQ(IntGlobal(exec.Exec, "CENTRE"), 2);
  EXPECT_NEAR(RealGlobal(exec.Exec, "SECS"), 60.0, 1e-6);
  EXPECT_EQ(IntGlobal(exec.Exec, "TODAY"), 1);
  // A NaN never equals itself, so its ten bytes are compared: exponent and sign 0xFFFF over the
  // mantissa 0xC000000000000000, stored low byte first.
  EXPECT_EQ(Global(exec.Exec, "N"), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF}));
}

}  // namespace
