// Runs a whole program in a fresh executor of the started script system.
#pragma once

#include <memory>
#include <string>

#include "ps_fixture.h"

class ScriptRunTest : public ScriptTest {
 protected:
  // The executor that ran the program's main block; compile, load and run
  // failures fail the test.
  TPLExec& Run(const std::string& source) {
    bool ok = false;
    const std::vector<uint8_t> code = Compile(source, &ok);
    EXPECT_TRUE(ok) << source << "\n" << Messages();
    exec_ = std::make_unique<TKurnExec>(Manager().ClassImporter);
    EXPECT_TRUE(exec_->LoadData(code)) << source << "\n" << exec_->ErrorText();
    EXPECT_TRUE(exec_->Exec.RunMain()) << source << "\n" << exec_->ErrorText();
    return exec_->Exec;
  }
  // The text a string global holds.
  static std::string StrGlobal(const TPLExec& exec, const std::string& name) { return Text(Global(exec, name)); }

  std::unique_ptr<TKurnExec> exec_;
};
