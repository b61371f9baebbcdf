// Library functions: declared external with 'proc@library', bound at load
// or at their first call, called with the platform's registers.
#include <gtest/gtest.h>

#include <string>

#include "Base/platform/i_oslibrary.h"
#include "pl_host.h"

namespace {

// The build supplies the path of the test library. It is a std::string so that it can be joined
// into script sources and expected messages with +.
const std::string kLib = MOX_TEST_LIBRARY;

// The options go inside the quotes, straight after the library name, so a caller must begin them
// with a space: " cdecl" gives 'pl_add@<library> cdecl'. The declaration passed in must already
// end with its semicolon.
std::string Ext(const std::string& decl, const std::string& proc, const std::string& options = "") {
  return decl + " external '" + proc + "@" + kLib + options + "';\n";
}

// A host whose executor may bind libraries from the platform's search path
// only, counting what it was asked to load and release.
struct TLibraryHost : TTestHost {
  TPLLibraryHost libraries;
  int loads = 0, unloads = 0;
  // The callbacks capture this and the executor keeps a pointer to the member libraries, so a host
  // has to stay where it was built and must not be copied.
  TLibraryHost() {
    libraries.load = [this](const std::string&) {
      ++loads;
      // Null means the host has no such module, and the executor then turns to the platform's
      // search path.
      return nullptr;
    };
    // This counts the release and reports success without closing anything; a test that hands out
    // a real module has to close it itself.
    libraries.unload = [this](const std::string&) {
      ++unloads;
      return true;
    };
    exec.libraries = &libraries;
  }
};

}  // namespace

TEST(PLLibrary, CallsPassArgumentsAndResultsByKind) {
  // None of these is delayed, so all seven must bind before any body runs. The convention words
  // differ from one declaration to the next and must not change how the call is made. Mix
  // alternates integers and reals, which travel in separate register sets.
  const std::string decls = Ext("function Add(a, b: Integer): Integer;", "pl_add") +
                            Ext("function Len(const s: string): LongWord;", "pl_length", " cdecl") +
                            Ext("function Mix(a: Integer; x: Double; b: Int64; y: Single): Double;", "pl_mix", " stdcall") +
                            Ext("function Half(x: Single): Single;", "pl_half", " register") +
                            Ext("procedure Twice(var n: Integer; var d: Double; var f: Single);", "pl_twice", " pascal") +
                            Ext("function Negative(v: Int64): Boolean;", "pl_negative") +
                            Ext("function Narrow(v: Integer): SmallInt;", "pl_narrow");
  // Results are cut to the declared type: 40000 as a SmallInt is 40000 - 65536 = -25536. Half(5)
  // needs the integer literal converted to a Single before the call. Twice has to write all three
  // kinds back through their addresses.
  struct {
    const char* body;
    const char* out;
  } cases[] = {
      {"Writeln(IntToStr(Add(2, -5)));", "-3"},
      {"Writeln(IntToStr(Add(2147483647, 1)));", "-2147483648"},
      {"Writeln(IntToStr(Len('hello')) + IntToStr(Len('')));", "50"},
      {"Writeln(FloatToStr(Mix(3, 1.5, 10, 0.25)));", "7"},
      {"Writeln(FloatToStr(Half(5)));", "2.5"},
      {"n := 21; d := 1.25; f := 0.5; Twice(n, d, f); Writeln(IntToStr(n) + ' ' + FloatToStr(d) + ' ' + FloatToStr(f));",
       "42 2.5 1"},
      {"if Negative(-1) and not Negative(0) then Writeln('yes');", "yes"},
      {"Writeln(IntToStr(Narrow(40000)));", "-25536"},
  };
  for (const auto& c : cases) {
    TLibraryHost host;
    // The three variables are declared for every body, although only the Twice row uses them.
    std::string source = decls + "var n: Integer; d: Double; f: Single;\nbegin " + c.body + " end.";
    EXPECT_EQ(host.Run(source), std::string(c.out) + "\n") << c.body;
  }
}

// The value belongs to the latest library call: 0 before any call, 7 after Fail(7), and 0 again
// after Add, so an old error does not linger.
TEST(PLLibrary, DllGetLastErrorGivesTheErrorOfTheLastCall) {
  TLibraryHost host;
  EXPECT_EQ(host.Run(Ext("function Fail(code: Integer): Integer;", "pl_fail") + Ext("function Add(a, b: Integer): Integer;", "pl_add") +
                     "begin Writeln(IntToStr(DllGetLastError)); Fail(7); Writeln(IntToStr(DllGetLastError));"
                     " Add(1, 1); Writeln(IntToStr(DllGetLastError)); end."),
            "0\n7\n0\n");
}

TEST(PLLibrary, TheHostIsAskedFirstAndReleasesWhatItGave) {
  TLibraryHost host;
  ASSERT_EQ(host.Build(Ext("function Add(a, b: Integer): Integer;", "pl_add") + Ext("function Len(const s: string): LongWord;", "pl_length") +
                       "begin Writeln(IntToStr(Add(1, 2))); UnloadDll('" + kLib + "'); Writeln(IntToStr(Add(3, 4))); end."),
            "");
  EXPECT_EQ(host.loads, 1);  // one module for both functions
  ASSERT_TRUE(host.exec.RunMain()) << host.exec.LastError().text;
  EXPECT_EQ(host.out, "3\n7\n");
  EXPECT_EQ(host.loads, 2);  // bound again at the call after UnloadDll
  // The load callback returned null both times, so the host gave nothing that it could get back.
  EXPECT_EQ(host.unloads, 0);  // the platform's own modules are not the host's

  // A module the host gives goes back to the host: on UnloadDll and on a new load.
  void* module = I_OSOpenLibrary(kLib);
  // The test opens its own handle, so the host has a real module to give.
  ASSERT_NE(module, nullptr);
  // The comma expression counts the request and then returns the module. Both are captured by
  // reference and outlive the callback's use.
  host.libraries.load = [&](const std::string&) { return ++host.loads, module; };
  // The text stops inside an open begin block; each use below adds its own ending.
  const std::string add = Ext("function Add(a, b: Integer): Integer;", "pl_add") + "var r: Integer; begin r := Add(1, 1); ";
  ASSERT_EQ(host.Build(add + "UnloadDll('" + kLib + "'); end."), "");
  // Loading this script also dropped the previous one, whose modules came from the platform, so
  // the count stays at 0.
  EXPECT_EQ(host.unloads, 0);
  ASSERT_TRUE(host.exec.RunMain());
  EXPECT_EQ(host.unloads, 1);
  ASSERT_EQ(host.Build(add + "end."), "");
  // UnloadDll had already given the module back, so this new load must not release it a second
  // time.
  EXPECT_EQ(host.unloads, 1);
  ASSERT_EQ(host.Build("begin end."), "");
  // The script before this one was loaded but not run. Replacing it still returns its module.
  EXPECT_EQ(host.unloads, 2);
  // The counting callback closed nothing, so the handle is still open and the test closes it.
  I_OSCloseLibrary(module);
}

TEST(PLLibrary, WithoutLibrariesOnlyDelayedImportsLoadAndTheirCallsFail) {
  TTestHost host;
  // An import without delayload is bound while loading, so Build itself fails and nothing runs.
  EXPECT_EQ(host.Build(Ext("function Add(a, b: Integer): Integer;", "pl_add") + "begin Add(1, 2); end."),
            "Script libraries are not supported: " + kLib);
  // With delayload the failure moves to the call, where the script can catch it. UnloadDll on a
  // library that was not loaded passes quietly, and the second call, outside any try, ends the run
  // after the lines already printed.
  EXPECT_EQ(host.Run(Ext("function Add(a, b: Integer): Integer;", "pl_add", " delayload") +
                     "begin try Add(1, 2) except Writeln(ExceptionMessage) end; UnloadDll('" + kLib + "');"
                     " Writeln(IntToStr(DllGetLastError)); Add(1, 2); end."),
            "Could not call proc\n0\nRUN: Could not call proc");
}

// A missing library and a missing function give the same message, which names both. With delayload
// the script loads and the error waits for the call.
TEST(PLLibrary, MissingLibrariesAndFunctions) {
  struct {
    std::string import;
    std::string loadError;  // empty: loads, and the call fails
  } cases[] = {
      {"'pl_nothing@" + kLib + "'", "Unable to bind 'pl_nothing' in '" + kLib + "'"},
      {"'pl_add@/nonexistent/lib.so'", "Unable to bind 'pl_add' in '/nonexistent/lib.so'"},
      {"'pl_nothing@" + kLib + " delayload'", ""},
      {"'pl_add@/nonexistent/lib.so delayload loadwithalteredsearchpath'", ""},
  };
  for (const auto& c : cases) {
    TLibraryHost host;
    std::string source = "function F(a, b: Integer): Integer; external " + c.import + ";\nbegin Writeln(IntToStr(F(1, 2))); end.";
    if (!c.loadError.empty()) EXPECT_EQ(host.Build(source), c.loadError) << c.import;
    else EXPECT_EQ(host.Run(source), "RUN: Could not call proc") << c.import;
  }
}

TEST(PLLibrary, DeclarationsTheCallCannotCarryAreRefused) {
  // Seven integers and nine reals are each one more than the registers hold.
  struct {
    const char* decl;
    const char* message;
  } cases[] = {
      {"function F(x: Extended): Integer; external 'f@lib.so';", "Type not supported by library functions"},
      {"function F: string; external 'f@lib.so';", "Type not supported by library functions"},
      {"procedure F(var s: string); external 'f@lib.so';", "Type not supported by library functions"},
      {"procedure F(a: array of Integer); external 'f@lib.so';", "Type not supported by library functions"},
      {"procedure F(a, b, c, d, e, f, g: Integer); external 'f@lib.so';", "Invalid number of parameters"},
      {"procedure F(a, b, c, d, e, f, g, h, i: Double); external 'f@lib.so';", "Invalid number of parameters"},
      {"procedure F; external 'f@lib.so fastcall';", "Invalid external declaration"},
      {"procedure F; external '@lib.so';", "Invalid external declaration"},
      {"procedure F; external 'f@';", "Invalid external declaration"},
  };
  for (const auto& c : cases) {
    // This host has no library support, so the expected messages must come from checking the
    // declaration, before any binding is tried.
    TTestHost host;
    std::string message = host.Build(std::string(c.decl) + " begin end.");
    // The message is searched for inside the whole error text, so the row does not depend on what
    // surrounds it.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.decl << ": " << message;
  }
  // Six integers and eight reals fit the registers.
  TLibraryHost host;
  // The import is delayed and not called, so only the declaration is checked; it does not matter
  // that pl_add is declared with two parameters elsewhere.
  EXPECT_EQ(host.Build("procedure F(a, b, c, d, e, f: Integer; g, h, i, j, k, l, m, n: Double); external 'pl_add@" + kLib +
                       " delayload'; begin end."),
            "");
}
