// The start-up window's dialog that locates the game's data file.
#include <cstring>

#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/m_files.h"
#include "Base/m_stream.h"
#include "Base/platform/i_filechooser.h"
#include "Base/platform/i_osfiles.h"
#include "Base/platform/i_window.h"

namespace {

constexpr char DATAFILEMAGIC[] = "QVRes:Tarno";
constexpr int32_t DATAFILEMAGICSIZE = sizeof DATAFILEMAGIC - 1;

const TFileChooserRequest& DataFileRequest() {
  // Linux names keep their case, so both spellings are offered.
  static const TFileChooserRequest request = {
      "Locate TARNO.DAT file",
      "TARNO.DAT",
      {{"TARNO.DAT", {"TARNO.DAT", "tarno.dat"}},
       {"DAT files (*.dat)", {"*.dat", "*.DAT"}},
       {"All files (*.*)", {"*"}}}};
  return request;
}

// The desktop's chooser when there is a display, else the terminal when a
// person sits at it; headless and without a terminal nobody is asked.
bool SystemChooser(std::string& name) {
  TChooserResult result = TChooserResult::Unavailable;
  if (!I_IsHeadless()) result = I_DesktopChooseFile(DataFileRequest(), name);
  if (result == TChooserResult::Unavailable && I_OSIsTerminal(stdin) && I_OSIsTerminal(stdout))
    result = I_TerminalChooseFile(DataFileRequest(), stdin, stdout, name);
  return result == TChooserResult::Chosen;
}

}  // namespace

bool I_IsAcceptableDataFile(const std::string& name) {
  TFile file(name, 1);
  if (file.IOResult() != 0 || file.Size() < DATAFILEMAGICSIZE + 1) return false;
  char magic[DATAFILEMAGICSIZE];
  return file.Read(magic, DATAFILEMAGICSIZE) == DATAFILEMAGICSIZE &&
         std::memcmp(magic, DATAFILEMAGIC, DATAFILEMAGICSIZE) == 0;
}

bool I_AskForDataFileFrom(bool (*chooser)(std::string& name), std::string& name) {
  name.clear();
  for (;;) {
    std::string chosen;
    if (!chooser(chosen) || chosen.empty()) return false;
    // A missing file is the chooser's own must-exist rule: ask again.
    if (!IsFile(chosen)) continue;
    if (I_IsAcceptableDataFile(chosen)) {
      name = chosen;
      return true;
    }
    I_MessageBox("Invalid data file");
  }
}

bool I_AskForDataFile(std::string& name) { return I_AskForDataFileFrom(SystemChooser, name); }
