// The built program driven as a process, in a folder of its own: a copy in
// the temp folder writes its logs and configuration there.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../render_soft/golden.h"
#include "../world/two_rooms.h"
#include "hud_fixture.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"

inline std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each line must follow the one before it in the text.
inline void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    at = found + line.size();
  }
}

struct TRun {
  int code = -1;
  std::string out;
};

// The shell's environment for a headless run.
inline const std::string HEADLESS = "export MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

// Sets TRun::code from a wait status; -1 unless the program exited.
inline void TakeExitCode(int status, TRun& run) {
  if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
}

class MoxProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(MOX_BIN_DIR) + "/" + program_, dir_.File(program_));
  }
  // The shell command that sets up `environment` (shell commands), then runs
  // the copy through `run` with `args`, its output going to stdout.txt and
  // stderr.txt; CommandIn runs a copy in another folder the same way.
  std::string Command(const std::string& environment, const std::string& run, const std::string& args) const {
    return CommandIn(dir_.Path(), environment, run, args);
  }
  std::string CommandIn(const std::string& folder, const std::string& environment, const std::string& run,
                        const std::string& args) const {
    return "cd '" + folder + "' && export XDG_DATA_HOME='" + folder + "/xdg' && " + environment + " && " + run +
           " ./" + program_ + " " + args + " >stdout.txt 2>stderr.txt";
  }
  TRun Run(const std::string& args, const std::string& environment = HEADLESS) {
    TRun run;
    TakeExitCode(std::system(Command(environment, "timeout 60", args).c_str()), run);
    run.out = ReadAll(dir_.File("stdout.txt"));
    return run;
  }
  // Starts the program in a process group of its own (its children with it).
  pid_t Start(const std::string& args, const std::string& environment = HEADLESS) {
    std::filesystem::remove(dir_.File("stdout.txt"));
    return StartShell(Command(environment, "exec", args));
  }
  static pid_t StartShell(const std::string& command) {
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  // Polls every 10 ms until `done` holds or the program ends, at most
  // `seconds`; true when `done` held. `ended` tells whether it ended, with
  // its wait status.
  static bool WaitUntil(pid_t pid, const std::function<bool()>& done, int seconds, bool& ended, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool Loaded() const {
    return ReadAll(dir_.File("stdout.txt")).find(" secs\r\n---------------------\r\n") != std::string::npos;
  }
  // Starts the program, waits for the load time's closing line, then sends
  // the signal: the program only ends by a quit.
  TRun RunUntilLoaded(const std::string& args, int signal = SIGTERM, int afterms = 0,
                      const std::string& environment = HEADLESS) {
    return RunUntil(args, [this] { return Loaded(); }, signal, afterms, environment);
  }
  // As RunUntilLoaded, and a frame has shown: a data file without the disk
  // picture warns then.
  TRun RunUntilShown(const std::string& args) {
    return RunUntil(args, [this] {
      return Loaded() && ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")).find("Disk busy lump not found!") != std::string::npos;
    });
  }
  // As RunUntilLoaded, and a screenshot is written: the first frames of a
  // level follow the fade from the previous screen.
  TRun RunUntilScreenshot(const std::string& args) {
    return RunUntil(args, [this] {
      const std::string folder = dir_.File("DATA/SCREENSHOTS/PNG");
      return Loaded() && std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder);
    }, SIGTERM, 500);
  }
  TRun RunUntil(const std::string& args, const std::function<bool()>& ready, int signal = SIGTERM, int afterms = 0,
                const std::string& environment = HEADLESS) {
    const pid_t pid = Start(args, environment);
    TRun run;
    int status = 0;
    bool ended = false;
    WaitUntil(pid, ready, 60, ended, status);
    if (!ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(afterms));
      kill(pid, signal);
      waitpid(pid, &status, 0);
    }
    TakeExitCode(status, run);
    run.out = ReadAll(dir_.File("stdout.txt"));
    return run;
  }
  // A WAD with a palette: enough data for the start-up to finish.
  void PaletteWad(const std::string& name, TWadWriter* more = nullptr) {
    TWadWriter own;
    TWadWriter& wad = more ? *more : own;
    std::string palette(768, '\0');
    for (int i = 0; i < 768; i++) palette[i] = static_cast<char>(i / 3);
    wad.AddString("PALETTE", palette);
    AddRenderDataLumps(wad);
    AddHudFontLumps(wad);
    ASSERT_TRUE(wad.SaveToFile(dir_.File(name)));
  }
  // The palette WAD with the two rooms and the player's start: a game plays.
  void PlayWad(const std::string& name) {
    TWadWriter wad;
    TMapBuilder map = TwoRoomsWithNode();
    map.things = {{64, 64, 0, 1, 7}};
    map.Write(wad);
    PaletteWad(name, &wad);
  }
  // The last screenshot the run took (named by its tic), read; false when
  // there is none.
  bool LastScreenshot(TPNGObject& png) const {
    std::string last;
    const std::string folder = dir_.File("DATA/SCREENSHOTS/PNG");
    if (!std::filesystem::is_directory(folder)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      last = std::max(last, entry.path().string());
    return !last.empty() && golden::ReadPNG(last, png);
  }
  // The screenshots' names and sizes, one a line, for a failure's report.
  std::string ScreenshotListing() const {
    std::string listing = "screenshots:\n";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("DATA/SCREENSHOTS/PNG"), error))
      listing += entry.path().filename().string() + " " + std::to_string(entry.file_size(error)) + "\n";
    return listing;
  }
  TTempDir dir_;
  // The built program run: "mox", or "moxgl" for the OpenGL build's tests.
  std::string program_ = "mox";
};
