/*
 * Checks how the program runs other programs and how it asks the user for a file. Programs are
 * started from argument lists and looked up through PATH, so the chooser tests put shell scripts
 * named zenity and kdialog into a folder that becomes the PATH. They then compare the arguments
 * the scripts recorded, and the result drawn from their output and exit code. The terminal chooser
 * reads and writes memory streams instead, so the tests need neither a desktop nor a person.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Base/platform/i_filechooser.h"
#include "Base/platform/i_process.h"
#include "support/test_support.h"

namespace {

TEST(Process, RunsProgramsWithoutAShell) {
  // out receives what the program prints and the return value is its exit code; -1 stands for a
  // program that could not be started, or an empty list.
  std::string out;
  // One argument with blanks and shell characters reaches the program as it is.
  EXPECT_EQ(I_RunProcess({"printf", "%s|", "a b; $(echo x) *"}, out), 0);
  // printf repeats its format for further arguments, so an argument split at its blanks would show
  // more than one bar.
  EXPECT_EQ(out, "a b; $(echo x) *|");
  EXPECT_EQ(I_RunProcess({"false"}, out), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(I_RunProcess({"no-such-program-of-mox"}, out), -1);
  EXPECT_EQ(I_RunProcess({}, out), -1);
  // The child reads nothing: its input is empty.
  EXPECT_EQ(I_RunProcess({"cat"}, out), 0);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(I_StartProcess({"no-such-program-of-mox"}));
}

TEST(Process, FindsProgramsOnThePath) {
  EXPECT_NE(I_FindProgram("sh"), "");
  EXPECT_EQ(I_FindProgram("no-such-program-of-mox"), "");
  EXPECT_EQ(I_FindProgram("/bin/sh"), "/bin/sh");
  EXPECT_EQ(I_FindProgram(""), "");
}

void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// The first filter has two patterns because the choosers join them differently: zenity wants the
// name before the patterns, kdialog the patterns before the name.
const TFileChooserRequest kRequest = {
    "Locate TARNO.DAT file", "TARNO.DAT", {{"TARNO.DAT", {"TARNO.DAT", "tarno.dat"}}, {"All files (*.*)", {"*"}}}};

// A folder of stand-in choosers that is the whole PATH while it lives.
class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldpath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", bin_.Path().c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldpath_.c_str(), 1); }
  // A chooser that writes its arguments one a line, prints `answer` and exits with `code`.
  void Fake(const std::string& name, const std::string& answer, int code) {
    // With this PATH the script finds no outside tools, hence the full path of the shell and
    // nothing but shell commands. Arguments are appended to one file, so a second run in the same
    // test would add to the first.
    const std::string script = bin_.File(name);
    Write(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"" + bin_.File("args") +
                      "\"; done\nprintf '%s' '" + answer + "'\nexit " + std::to_string(code) + "\n");
    chmod(script.c_str(), 0755);
  }
  // Gives an empty string when no script has run, as the file is then missing.
  std::string Arguments() {
    std::ifstream in(bin_.File("args"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  TTempDir bin_;
  std::string oldpath_;
};

TEST_F(ChooserTest, ZenityIsAskedFirst) {
  Fake("zenity", "/data/TARNO.DAT\n", 0);
  // A different answer from the second chooser would show if it were asked although zenity is
  // there.
  Fake("kdialog", "/elsewhere\n", 0);
  std::string name;
  EXPECT_EQ(I_DesktopChooseFile(kRequest, name), TChooserResult::Chosen);
  // The line break that the chooser prints behind the name is no part of it.
  EXPECT_EQ(name, "/data/TARNO.DAT");
  EXPECT_EQ(Arguments(),
            "[--file-selection]\n[--title=Locate TARNO.DAT file]\n[--filename=TARNO.DAT]\n"
            "[--file-filter=TARNO.DAT | TARNO.DAT tarno.dat]\n[--file-filter=All files (*.*) | *]\n");
}

TEST_F(ChooserTest, KDialogWhenZenityIsMissing) {
  Fake("kdialog", "/data/tarno.dat\n", 0);
  std::string name;
  EXPECT_EQ(I_DesktopChooseFile(kRequest, name), TChooserResult::Chosen);
  EXPECT_EQ(name, "/data/tarno.dat");
  // All filters travel in one argument with line breaks between them, so the last bracket pair
  // spans two lines.
  EXPECT_EQ(Arguments(),
            "[--title]\n[Locate TARNO.DAT file]\n[--getopenfilename]\n[TARNO.DAT]\n"
            "[TARNO.DAT tarno.dat|TARNO.DAT\n*|All files (*.*)]\n");
}

TEST_F(ChooserTest, CancelFailureAndAbsence) {
  std::string name = "stale";
  EXPECT_EQ(I_DesktopChooseFile(kRequest, name), TChooserResult::Unavailable);
  // The old content is cleared even when there is no chooser at all.
  EXPECT_EQ(name, "");
  Fake("zenity", "", 1);
  EXPECT_EQ(I_DesktopChooseFile(kRequest, name), TChooserResult::Cancelled);
  Fake("zenity", "", 0);  // confirmed without a name
  EXPECT_EQ(I_DesktopChooseFile(kRequest, name), TChooserResult::Cancelled);
  // An exit code of 255 is told apart from the 1 of a cancel: the chooser could not ask, so the
  // user has refused nothing.
  Fake("zenity", "cannot open display", 255);
  EXPECT_EQ(I_DesktopChooseFile(kRequest, name), TChooserResult::Unavailable);
}

// The PATH's folders are searched in order; an empty entry is the current
// folder.
TEST_F(ChooserTest, PathEntriesInOrderAndEmptyAsTheCurrentFolder) {
  Fake("zenity", "", 0);
  TTempDir other;
  // A second zenity in the later folder makes the order visible: the one in bin_ has to be found
  // first.
  Write(other.File("zenity"), "#!/bin/sh\n");
  chmod(other.File("zenity").c_str(), 0755);
  setenv("PATH", ("/no-such-folder-of-mox:" + bin_.Path() + ":" + other.Path()).c_str(), 1);
  EXPECT_EQ(I_FindProgram("zenity"), bin_.File("zenity"));
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(bin_.Path());
  // The two colons enclose an empty entry. bin_ is not named in this PATH, so its script can be
  // found just through the current folder, ahead of the one in other.
  setenv("PATH", ("/no-such-folder-of-mox::" + other.Path()).c_str(), 1);
  const std::string found = I_FindProgram("zenity");
  std::filesystem::current_path(previous);
  EXPECT_EQ(found, "./zenity");
}

struct TPromptCase {
  const char* name;
  std::string input;
  TChooserResult result;
  bool chosen;      // the existing file is the answer
  int notfound;     // "file not found" lines
};

TEST(TerminalChooser, AsksUntilAnExistingFileOrAnEmptyLine) {
  TTempDir dir;
  const std::string file = dir.File("TARNO.DAT");
  Write(file, "x");
  // An answer that names no existing file costs one "file not found" line and a new question. For
  // the folder case that means one such line, then the empty line cancels. End of input cancels
  // like an empty line, also behind an unfinished last line.
  const TPromptCase cases[] = {
      {"existing file", file + "\n", TChooserResult::Chosen, true, 0},
      {"CR LF line", file + "\r\n", TChooserResult::Chosen, true, 0},
      {"missing, then existing", dir.File("nope") + "\n" + file + "\n", TChooserResult::Chosen, true, 1},
      {"a folder is no file", dir.Path() + "\n\n", TChooserResult::Cancelled, false, 1},
      {"empty line", "\n", TChooserResult::Cancelled, false, 0},
      {"end of input", "", TChooserResult::Cancelled, false, 0},
      {"missing, then end of input", dir.File("nope"), TChooserResult::Cancelled, false, 1},
  };
  for (const TPromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, since fmemopen takes a writable buffer and the cases are const.
    std::string input = c.input;
    // An empty memory stream cannot be made: no input at all is /dev/null.
    FILE* in = input.empty() ? fopen("/dev/null", "r") : fmemopen(input.data(), input.size(), "r");
    ASSERT_NE(in, nullptr);
    char* printed = nullptr;
    size_t printedsize = 0;
    // printed and printedsize are valid once the stream is flushed or closed, so they are read
    // after fclose below; the buffer then belongs to the test and is freed there.
    FILE* out = open_memstream(&printed, &printedsize);
    std::string name = "stale";
    EXPECT_EQ(I_TerminalChooseFile(kRequest, in, out, name), c.result);
    fclose(in);
    fclose(out);
    const std::string text(printed, printedsize);
    free(printed);
    EXPECT_EQ(name, c.chosen ? file : "");
    // rfind from position 0 can match at the very start alone, which makes this a prefix test.
    EXPECT_EQ(text.rfind("Locate TARNO.DAT file (an empty line cancels): ", 0), 0u) << text;
    size_t count = 0;
    for (size_t at = text.find("file not found."); at != std::string::npos; at = text.find("file not found.", at + 1))
      count++;
    EXPECT_EQ(count, static_cast<size_t>(c.notfound)) << text;
  }
}

}  // namespace
