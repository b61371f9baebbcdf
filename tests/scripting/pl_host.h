// A small script host for the language tests: a Writeln(string) native
// that collects lines, and helpers to compile and run a text.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"

struct TTestHost {
  TPLCompiler compiler;
  TPLExec exec;
  std::string out;
  std::map<std::string, std::string> files;
  std::vector<uint8_t> code;

  TTestHost() {
    compiler.options.include = [this](const std::string& name) {
      auto it = files.find(name);
      return it == files.end() ? std::string() : it->second;
    };
    compiler.Declare("procedure Writeln(const s: string);");
    exec.RegisterNative("WRITELN", "s:v", [this](TPLNativeCall& call) {
      out += call.Str(0) + "\n";
      return true;
    });
  }

  // The compiler's messages, empty when the text compiled and loaded.
  std::string Build(const std::string& source) {
    if (!compiler.Compile(source, code)) return compiler.MessageText();
    if (!exec.Load(code)) return exec.LastError().text;
    return {};
  }

  // The program the text compiles to, read back for a test to break.
  TPLProgram Program(const std::string& source) {
    TPLProgram p;
    EXPECT_EQ(Build(source), "");
    EXPECT_TRUE(PL_ReadBytecode(code.data(), code.size(), p));
    return p;
  }

  // What the main program printed, or the message that stopped it.
  std::string Run(const std::string& source) {
    out.clear();
    std::string err = Build(source);
    if (!err.empty()) return "COMPILE: " + err;
    if (!exec.RunMain()) return out + "RUN: " + exec.LastError().text;
    return out;
  }
};

// One snippet of a table and what it prints.
struct TPLCase {
  const char* name;
  const char* source;
  const char* output;
};

inline void PL_RunTable(const TPLCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    TTestHost host;
    EXPECT_EQ(host.Run(cases[i].source), cases[i].output) << cases[i].name;
  }
}
