// A started script system over a fresh archive file system, and helpers to
// compile texts and read the globals a program left.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "resources/pak_manager.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "support/test_support.h"
#include "text_files.h"
#include "world/p_ticker.h"

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devparm = false;
    leveltime = 0;
    PAK_ShutDown();
    PAK_InitFileSystem();
    TCapturePrint quiet;
    PS_Init();
  }
  void TearDown() override {
    PS_ShutDown();
    PAK_ShutDown();
    devparm = false;
    leveltime = 0;
  }

  static TPSExecManager& Manager() { return *psmanager; }
  static std::string W(const std::string& message) { return "I_Warning: " + message; }

  // The compiled form; `ok` the compilation's success.
  static std::vector<uint8_t> Compile(const std::string& source, bool* ok = nullptr) {
    std::vector<uint8_t> out;
    const bool done = Manager().Compiler.Compile(source, out);
    if (ok) *ok = done;
    return out;
  }
  // Every message of the last compilation, one per line.
  static std::string Messages() {
    std::string text;
    for (const auto& m : Manager().Compiler.Messages()) text += m.message.ToString() + "\n";
    return text;
  }
  static std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
  static std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

  // A global's bytes as the host reads them; empty when none has the name.
  static std::vector<uint8_t> Global(const TPLExec& exec, const std::string& name) {
    for (size_t i = 0; i < exec.GlobalCount(); ++i)
      if (exec.Global(i).name == name) return exec.Global(i).bytes;
    return {};
  }
  static int64_t IntGlobal(const TPLExec& exec, const std::string& name) {
    const std::vector<uint8_t> b = Global(exec, name);
    int64_t v = 0;
    std::memcpy(&v, b.data(), std::min<size_t>(b.size(), 8));
    return v;
  }
  static double RealGlobal(const TPLExec& exec, const std::string& name) {
    const std::vector<uint8_t> b = Global(exec, name);
    double v = 0;
    if (b.size() == 8) std::memcpy(&v, b.data(), 8);
    return v;
  }

  TTextFiles files_;
};
