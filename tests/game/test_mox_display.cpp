// Drives the built program on a bare X server of its own (Xvfb, no window
// manager): what reaches the screen, and the error box's life.
#include <fcntl.h>
#include <poll.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "../resources/picture_fixtures.h"
#include "mox_process_fixture.h"

namespace {

constexpr int SCREENWIDTH = 640;
constexpr int SCREENHEIGHT = 480;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t at = 0;
  while (at <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', at), dirs.size());
    if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// What a shell command prints; empty when it fails.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
    pclose(pipe);
  }
  return out;
}

// An X server on a display number it picks itself, gone with the object.
class TXvfb {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(SCREENWIDTH) + "x" + std::to_string(SCREENHEIGHT) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-br", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c;
    while (poll(&wait, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    display_ = number.empty() ? "" : ":" + number;
    return !display_.empty();
  }
  ~TXvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct TColour {
  int red, green, blue;
};

// The root window's picture as xwd writes it: a big-endian header of 25
// words, the window's name, the colour map, then the rows.
class TScreenShot {
 public:
  explicit TScreenShot(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<TColour> Pixel(int x, int y) const {
    if (bytes_.size() < 100 || Word(11) != 32 || x >= static_cast<int>(Word(4)) || y >= static_cast<int>(Word(5)))
      return std::nullopt;
    const size_t at = Word(0) + size_t{Word(19)} * 12 + size_t(y) * Word(12) + size_t(x) * 4;
    if (at + 4 > bytes_.size()) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; i++) {
      const uint32_t byte = static_cast<uint8_t>(bytes_[at + i]);
      value |= Word(7) == 0 ? byte << (8 * i) : byte << (8 * (3 - i));  // byte order: 0 least first
    }
    return TColour{Channel(value, Word(14)), Channel(value, Word(15)), Channel(value, Word(16))};
  }

 private:
  uint32_t Word(int index) const {
    uint32_t value = 0;
    for (int i = 0; i < 4; i++) value = value << 8 | static_cast<uint8_t>(bytes_[size_t(index) * 4 + i]);
    return value;
  }
  static int Channel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    while (!(mask & 1)) {
      mask >>= 1;
      value >>= 1;
    }
    return static_cast<int>(value & mask);
  }
  std::string bytes_;
};

bool IsRed(const std::optional<TColour>& c) { return c && c->red > 200 && c->green < 40 && c->blue < 40; }
bool IsBlue(const std::optional<TColour>& c) { return c && c->blue > 200 && c->red < 40 && c->green < 40; }

class MoxOnDisplay : public MoxProcessTest {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    for (const char* tool : {"xwd", "xdotool"}) ASSERT_TRUE(OnPath(tool)) << tool << " is not installed";
    MoxProcessTest::SetUp();
    ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
  }
  void TearDown() override {
    // A failed case leaves the program (and a box of its own) behind.
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // SDL on a display leaves a D-Bus buffer behind inside libdbus; it is not
  // the program's to free, and a sanitizer build would end with code 1 for it.
  std::string OnScreen() {
    std::ofstream(dir_.File("lsan.supp")) << "leak:libdbus\n";
    return "unset MOX_HEADLESS SDL_VIDEODRIVER && export DISPLAY=" + server_.Display() +
           " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" + dir_.File("lsan.supp");
  }
  std::string X(const std::string& command) const {
    return Output("DISPLAY=" + server_.Display() + " " + command + " 2>/dev/null");
  }
  TScreenShot Screen() const { return TScreenShot(X("xwd -root -silent")); }
  // The names of the windows that show, one a line.
  std::string WindowNames() const {
    return X("sh -c 'for w in $(xdotool search --onlyvisible --class \"\"); do xdotool getwindowname $w; done'");
  }
  bool BoxShows() const { return ("\n" + WindowNames()).find("\nMOX\n") != std::string::npos; }
  void StartOnScreen(const std::string& args) { pid_ = Start(args, OnScreen()); }
  // Waits for the program's own end.
  bool Ends(int seconds, TRun& run) {
    bool ended = false;
    int status = 0;
    WaitUntil(pid_, [] { return false; }, seconds, ended, status);
    if (!ended) return false;
    pid_ = -1;
    TakeExitCode(status, run);
    run.out = ReadAll(dir_.File("stdout.txt"));
    return true;
  }
  bool Await(const std::function<bool()>& done, int seconds) {
    bool ended = false;
    int status = 0;
    const bool held = WaitUntil(pid_, done, seconds, ended, status);
    if (ended) pid_ = -1;
    return held;
  }
  // A fatal error at start-up: a file name too long for a lump.
  std::string StartUpError() {
    std::ofstream(dir_.File("LONGNAME1.LMP")) << "data";
    return "ExtractFileBase(): Filename base of " + dir_.File("LONGNAME1.LMP") + " >8 chars";
  }
  // A demo recorded headless on the two rooms, for -timedemo.
  void RecordDemo() {
    PlayWad("play.wad");
    const TRun record = RunUntilLoaded("-file play.wad -record timed -dontsavedefaults", SIGTERM, 300);
    ASSERT_EQ(record.code, 0) << record.out;
    ASSERT_TRUE(std::filesystem::exists(dir_.File("timed.lmp"))) << record.out;
  }
  struct TFatalCase {
    const char* name;
    std::string args;
    std::string message;  // the start of the box's text
  };
  std::vector<TFatalCase> FatalCases() {
    RecordDemo();
    return {{"start-up error", "-file LONGNAME1.LMP", StartUpError()},
            {"timed demo's end", "-file play.wad -timedemo timed -dontsavedefaults", "G_CheckDemoStatus(): timed "}};
  }
  TXvfb server_;
  pid_t pid_ = -1;
};

// A palette whose colours 1 and 2 are pure red and blue, and a title page
// whose left half is colour 1 and right half colour 2.
void TitleWad(const std::string& file) {
  TWadWriter wad;
  std::string palette(768, '\0');
  palette[3] = '\xff';
  palette[8] = '\xff';
  wad.AddString("PALETTE", palette);
  std::vector<std::vector<picfix::TPost>> columns;
  for (int x = 0; x < 320; x++) columns.push_back({{0, std::vector<uint8_t>(200, x < 160 ? 1 : 2)}});
  wad.AddString("TITLEPIC", picfix::PatchBytes(320, 200, 0, 0, columns));
  AddRenderDataLumps(wad);
  AddHudFontLumps(wad);
  ASSERT_TRUE(wad.SaveToFile(file));
}

// Full screen is the default: the window covers the display, window manager
// or not, and the title page reaches the screen.
TEST_F(MoxOnDisplay, FullScreenShowsTheTitlePageWithoutAWindowManager) {
  TitleWad(dir_.File("title.wad"));
  StartOnScreen("-file title.wad");
  ASSERT_TRUE(Await([this] { return Loaded(); }, 60)) << ReadAll(dir_.File("stdout.txt"));
  const auto shown = [this] {
    const TScreenShot shot = Screen();
    return IsRed(shot.Pixel(SCREENWIDTH / 4, SCREENHEIGHT / 2)) &&
           IsBlue(shot.Pixel(SCREENWIDTH * 3 / 4, SCREENHEIGHT / 2));
  };
  EXPECT_TRUE(Await(shown, 30)) << WindowNames();
  kill(pid_, SIGTERM);
  TRun run;
  ASSERT_TRUE(Ends(60, run));
  EXPECT_EQ(run.code, 0) << run.out;
}

// The box is modal; a quit signal still closes it, and the fatal error's
// road goes on to its end.
TEST_F(MoxOnDisplay, SigtermClosesTheErrorBoxAndQuitsInOrder) {
  for (const TFatalCase& c : FatalCases()) {
    SCOPED_TRACE(c.name);
    StartOnScreen(c.args);
    // A box SDL could not show is reported on stderr.
    ASSERT_TRUE(Await([this] { return BoxShows(); }, 60))
        << ReadAll(dir_.File("stdout.txt")) << ReadAll(dir_.File("stderr.txt"));
    kill(pid_, SIGTERM);
    TRun run;
    ASSERT_TRUE(Ends(60, run)) << "still running after SIGTERM";
    EXPECT_EQ(run.code, 1) << run.out;
    ExpectInOrder(run.out, {"I_Error: " + c.message, "I_Destroy: Game finished.", "Halt(1)\r\n"});
    EXPECT_TRUE(Await([this] { return !BoxShows(); }, 30)) << WindowNames();
  }
}

TEST_F(MoxOnDisplay, TheErrorBoxDiesWithAKilledGame) {
  StartUpError();
  StartOnScreen("-file LONGNAME1.LMP");
  ASSERT_TRUE(Await([this] { return BoxShows(); }, 60)) << ReadAll(dir_.File("stdout.txt"));
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Only the game itself is gone; anything else of its group is left.
  const pid_t group = pid_;
  pid_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (BoxShows() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(BoxShows()) << WindowNames();
  kill(-group, SIGKILL);
}

// Headless, with a display there all the same: the message is printed, no
// box shows and nothing waits.
TEST_F(MoxOnDisplay, HeadlessPrintsTheErrorAndShowsNoBox) {
  for (const TFatalCase& c : FatalCases()) {
    SCOPED_TRACE(c.name);
    const TRun run = Run(c.args, "unset SDL_VIDEODRIVER && export MOX_HEADLESS=1 DISPLAY=" + server_.Display());
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("I_Error: " + c.message), std::string::npos) << run.out;
    EXPECT_NE(ReadAll(dir_.File("stderr.txt")).find("MOX: " + c.message), std::string::npos);
    EXPECT_FALSE(BoxShows()) << WindowNames();
  }
}

}  // namespace
