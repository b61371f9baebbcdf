/*
 * Keeps three log files behind global pointers and the console text as a list of lines in memory.
 * I_InitializeIO makes the folders, then opens each log under a name built from the prefix, and
 * I_ShutDownIO deletes the log objects again. Console text takes a path of its own: I_CacheStdOut
 * cuts it into lines and I_FlushStdOutCache saves the list on request, so neither needs an open
 * log.
 */
#include "Base/i_io.h"

#include <memory>

#include "Base/i_startup.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_format.h"
#include "Base/m_stream.h"
#include "Base/m_stringlist.h"
#include "Base/c_print.h"
#include "Base/platform/i_window.h"

TFile* stderrfile = nullptr;
TFile* debugfile = nullptr;
TFile* stdoutfile = nullptr;

namespace {

constexpr const char* PRODUCT = "Mox";
// The debug log's number is the console player's, always 0 this early.
constexpr int DEBUGFILEPLAYER = 0;

// Created on first use and never freed, so that a crash handler running during
// static destruction still finds it.
TDStringList* stdoutcache = nullptr;
// True when the next text starts a new line, false while the last cached line may still grow.
bool linecomplete = true;

void* messageboxowner = nullptr;
std::string logprefix;

// Takes the pointer by reference and clears it, so closing the same log twice does nothing the
// second time.
void CloseLog(TFile*& log) {
  delete log;
  log = nullptr;
}

TFile* CreateLog(const char* announcement, const std::string& name) {
  ConsolePrintf(announcement, name);
  return new TFile(name, 0);
}

}  // namespace

void I_SetLogPrefix(std::string_view prefix) { logprefix = prefix; }

std::string I_ErrorLogName() { return M_CDROMPath(FormatText("DATA\\LOGS\\%s%s_stderr.txt", logprefix, PRODUCT)); }

std::string I_DebugLogName() {
  if (M_FindParam("-debugfile") > 0)
    return M_CDROMPath(FormatText("DATA\\LOGS\\%s%s_debug%d.txt", logprefix, PRODUCT, DEBUGFILEPLAYER));
  return M_CDROMPath(FormatText("DATA\\LOGS\\%s%s_debug.txt", logprefix, PRODUCT));
}

std::string I_StdOutLogName() { return M_CDROMPath(FormatText("DATA\\LOGS\\%s%s_stdout.txt", logprefix, PRODUCT)); }

// In the writable folder in CD-ROM mode: the program's folder is read-only there.
std::string I_StdOutCacheFileName() { return M_CDROMPath(logprefix + "Tarno_stdout.cachedbuffer.txt"); }

void I_InitializeIO() {
  MakeDirs(M_CDROMPath("DATA"));
  MakeDirs(M_CDROMPath("DATA\\LOGS"));
  CloseLog(stderrfile);
  stderrfile = CreateLog(" error output to: %s\r\n", I_ErrorLogName());
  CloseLog(debugfile);
  debugfile = CreateLog(" debug output to: %s\r\n", I_DebugLogName());
  CloseLog(stdoutfile);
  stdoutfile = CreateLog(" standard output to: %s\r\n", I_StdOutLogName());
}

void I_ShutDownIO() {
  CloseLog(stderrfile);
  CloseLog(debugfile);
  CloseLog(stdoutfile);
  I_CloseStartUpConsole();
}

void I_CacheStdOut(const std::string& text) {
  // An empty text must not create the cache, and text.back() below needs at least one character.
  if (text.empty()) return;
  if (!stdoutcache) stdoutcache = new TDStringList;
  if (text == "\r") {
    stdoutcache->Add("");
    linecomplete = true;
    return;
  }
  TDStringList pieces;
  pieces.SetTextStr(text);
  int32_t first = 0;
  const int32_t last = stdoutcache->Count() - 1;
  if (!linecomplete && last >= 0 && pieces.Count() > 0) {
    // After "Load", the text "ing\rDone" gives the pieces "ing" and "Done": the last line becomes
    // "Loading", "Done" is added and stays open.
    stdoutcache->Put(last, (*stdoutcache)[last] + pieces[0]);
    first = 1;
  }
  for (int32_t i = first; i < pieces.Count(); i++) stdoutcache->Add(pieces[i]);
  // Only a final CR closes the line. I_StartUpConsoleOutput strips line feeds first, so "text\r\n"
  // arrives here ending in CR.
  linecomplete = text.back() == '\r';
}

void I_FlushStdOutCache() {
  if (stdoutcache) stdoutcache->SaveToFile(I_StdOutCacheFileName());
}

const TDStringList* I_StdOutCache() { return stdoutcache; }

void I_MessageBox(const std::string& text) { I_PlatformMessageBox("MOX", text, false); }

void I_ErrorMessageBox(const std::string& text) { I_PlatformMessageBox("MOX", text, true); }

void I_SetMessageBoxOwner(void* window) { messageboxowner = window; }

void* I_MessageBoxOwner() { return messageboxowner; }

void I_ResetIO() {
  CloseLog(stderrfile);
  CloseLog(debugfile);
  CloseLog(stdoutfile);
  // Pointers handed out by I_StdOutCache dangle from here on.
  delete stdoutcache;
  stdoutcache = nullptr;
  linecomplete = true;
  messageboxowner = nullptr;
}
