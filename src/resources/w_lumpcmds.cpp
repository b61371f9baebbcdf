/*
 * Console commands that report on lumps or copy one to disk; W_RegisterLumpCommands makes them
 * known to the console. The handlers resolve names with the look-up that returns -1, so an unknown
 * lump gives a message and not a fatal error. Only the size command also accepts a lump number.
 */
#include "resources/w_lumpcmds.h"

#include <vector>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_numtext.h"
#include "Base/m_paths.h"
#include "Base/m_wholefile.h"
#include "resources/w_wad.h"

namespace {

constexpr int32_t NOTANUMBER = -1;

bool NeedsName(const std::string& parm) {
  if (!parm.empty()) return false;
  ConsolePrint("Please specify the lump name\r\n");
  return true;
}

// Text that reads as a number is taken as one and not tried as a name: "12" is lump 12, and a
// number past the end of the directory gives -1. Text that is no number yields NOTANUMBER and is
// looked up by name.
int32_t LumpFromParm(const std::string& parm) {
  const int32_t number = TextToIntDef(parm, NOTANUMBER);
  if (number == NOTANUMBER) return W_CheckNumForName(parm);
  return number >= 0 && number < W_NumLumps() ? number : -1;
}

}  // namespace

void Cmd_LumpSize(const std::string& parm, const std::string&) {
  if (NeedsName(parm)) return;
  const int32_t lump = LumpFromParm(parm);
  if (lump < 0) {
    ConsolePrintf("Lump %s does not exist\r\n", parm);
    return;
  }
  const int32_t size = W_LumpLength(lump);
  // Whole kilobytes, rounded down: 1500 bytes show as 1KB.
  ConsolePrintf("Lump %s size = %dKB (%d bytes)\r\n", parm, size / 1024, size);
}

void Cmd_LumpNum(const std::string& name, const std::string&) {
  if (NeedsName(name)) return;
  const int32_t lump = W_CheckNumForName(name);
  if (lump < 0)
    ConsolePrintf("Lump %s does not exist\r\n", name);
  else
    ConsolePrintf("Lump %s num = %d\r\n", name, lump);
}

void Cmd_NumLumps(const std::string&, const std::string&) { ConsolePrintf("%d total lumps\r\n", W_NumLumps()); }

void Cmd_SaveLumpToDisk(const std::string& name, const std::string& file) {
  if (name.empty() || file.empty()) {
    ConsolePrint("Usage is:\r\n");
    ConsolePrint("  savelumptodisk [lumpname] [filename]\r\n");
    return;
  }
  // A dot anywhere in the text, folder part included, keeps the name as given; "demo" becomes
  // "demo.lmp".
  const std::string target = M_CDROMPath(file.find('.') == std::string::npos ? file + ".lmp" : file);
  // The data may not overwrite what the program reads at start (its default
  // parameters, settings, command files): its files go to DATA\ alone.
  const std::string datafolder = I_WritableBaseFolder() + "DATA/";
  // The test runs on the mapped path, the one that gets written, not on the text typed.
  if (C_CommandFromData && !IsInsideFolder(datafolder, target)) {
    I_Warning("savelumptodisk: File %s refused in a command from the game data: outside %s\r\n", target, datafolder);
    return;
  }
  const int32_t lump = W_CheckNumForName(name);
  if (lump < 0) {
    ConsolePrintf("Lump %s not found.\r\n", name);
    return;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(W_LumpLength(lump)));
  // Reads into a private buffer past the lump cache, so no cached copy is created or retagged.
  if (!bytes.empty()) W_ReadLump(lump, bytes.data());
  // An empty lump leaves no empty file behind.
  if (!bytes.empty() && M_WriteFile(target, bytes.data(), static_cast<int32_t>(bytes.size())))
    ConsolePrintf("Lump %s saved to file %s (%d bytes).\r\n", name, target, static_cast<int32_t>(bytes.size()));
  else
    I_Warning("Can not save lump %s to file %s.\r\n", name, target);
}

void W_RegisterLumpCommands() {
  C_AddCmd("lumpsize, lumplength, lumplen", Cmd_LumpSize);
  C_AddCmd("lumpnum, checknumforname", Cmd_LumpNum);
  C_AddCmd("numlumps", Cmd_NumLumps);
  C_AddCmd("savelumptodisk", Cmd_SaveLumpToDisk);
}
