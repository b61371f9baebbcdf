// Network games of `mox` processes on one machine: each node in a folder of
// its own with a copy of the program and of net.wad, the end of every node,
// and the demos they recorded.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/platform/i_netsocket.h"
#include "mox_process_fixture.h"

class TMoxNetGameTest : public MoxProcessTest {
 protected:
  static constexpr size_t DEMOHEADER = 22;
  static constexpr size_t DEMOPLAYERBYTES = 11;

  // A port of 127.0.0.1 nobody held a moment ago.
  static uint16_t FreePort() {
    const TNetSocket& sockets = *I_PosixNetSocket();
    int32_t error = 0;
    const int32_t probe = sockets.create(error);
    sockets.bind(probe, {0x7F000001, 0});
    const uint16_t port = sockets.boundport(probe);
    sockets.close(probe);
    return port;
  }

  std::string Folder(int32_t node) const { return dir_.File("node" + std::to_string(node)); }
  std::string Out(int32_t node) const { return ReadAll(Folder(node) + "/stdout.txt"); }

  pid_t StartNode(int32_t node, const std::string& args) const {
    std::filesystem::create_directory(Folder(node));
    std::filesystem::copy_file(dir_.File("mox"), Folder(node) + "/mox");
    std::filesystem::copy_file(dir_.File("net.wad"), Folder(node) + "/net.wad");
    return StartShell(CommandIn(Folder(node), HEADLESS, "exec", args));
  }

  // Waits at most a minute for every node to end; whatever went wrong,
  // nothing is left running.
  static void EndAll(int32_t nodes, const pid_t* pids, bool* ended, int* status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int32_t node = 0; node < nodes; node++) {
      while (!ended[node] && std::chrono::steady_clock::now() < deadline) {
        ended[node] = waitpid(pids[node], &status[node], WNOHANG) == pids[node];
        if (!ended[node]) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!ended[node]) {
        kill(-pids[node], SIGKILL);
        waitpid(pids[node], &status[node], 0);
      }
    }
  }

  // Node 0 quit with code 0; every other node ended with code 1 once it had
  // its recording when node 0's exit packets came; none failed its check.
  void ExpectNodeZeroQuitFirst(int32_t nodes, const bool* ended, const int* status) const {
    for (int32_t node = 0; node < nodes; node++) {
      EXPECT_TRUE(ended[node]) << node;
      TRun run;
      TakeExitCode(status[node], run);
      const std::string out = Out(node);
      EXPECT_EQ(out.find("consistency failure"), std::string::npos) << out;
      EXPECT_EQ(run.code, node == 0 ? 0 : 1) << out;
      if (node > 0)
        EXPECT_NE(out.find("G_CheckDemoStatus(): Demo net" + std::to_string(node) + ".lmp recorded"),
                  std::string::npos)
            << out;
    }
  }

  // Each node logs its world's hash after every tic.
  static constexpr const char* HASHLOG = "-worldhashes hashes.txt";

  // Every node computed the same world at every tic they all played, at
  // least tics of them.
  void ExpectTheSameWorldOnEveryNode(int32_t nodes, int32_t tics) const {
    std::vector<std::vector<std::string>> logs;
    size_t common = SIZE_MAX;
    for (int32_t node = 0; node < nodes; node++) {
      std::istringstream log(ReadAll(Folder(node) + "/hashes.txt"));
      logs.emplace_back();
      for (std::string line; std::getline(log, line);) logs.back().push_back(line);
      common = std::min(common, logs.back().size());
    }
    // A node's last line may be cut by its end.
    common = common > 0 ? common - 1 : 0;
    EXPECT_GE(common, static_cast<size_t>(tics));
    for (int32_t node = 1; node < nodes; node++)
      for (size_t tic = 0; tic < common; tic++)
        ASSERT_EQ(logs[node][tic], logs[0][tic]) << "node " << node << ", line " << tic + 1;
  }

  // The tic records of each node's demo net<node>.lmp, all cut to the tics
  // every one holds.
  std::vector<std::string> CommonDemoTics(int32_t nodes) const {
    const size_t tic = static_cast<size_t>(nodes) * DEMOPLAYERBYTES;
    std::vector<std::string> demos;
    size_t tics = SIZE_MAX;
    for (int32_t node = 0; node < nodes; node++) {
      const std::string demo = ReadAll(Folder(node) + "/net" + std::to_string(node) + ".lmp");
      EXPECT_GT(demo.size(), DEMOHEADER) << node;
      demos.push_back(demo.size() > DEMOHEADER ? demo.substr(DEMOHEADER) : "");
      tics = std::min(tics, demos.back().size() / tic);
    }
    for (std::string& demo : demos) demo.resize(tics * tic);
    return demos;
  }
};
