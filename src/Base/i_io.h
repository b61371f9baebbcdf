// The log files, the console text cache and the message-box output hooks.
#pragma once

#include <string>
#include <string_view>

class TDStringList;
class TFile;

// Absent (nil) until I_InitializeIO and after I_ShutDownIO.
extern TFile* stderrfile;  // errors and warnings
extern TFile* debugfile;   // debug traces
extern TFile* stdoutfile;  // console output while mirror_stdout is on

// The second program's logs carry "GL" before the product word, so that both
// programs run from one folder keep their own; set before I_InitializeIO.
void I_SetLogPrefix(std::string_view prefix);
// The log names as the engine writes them ('\' separated, CD-ROM prefix included).
std::string I_ErrorLogName();
std::string I_DebugLogName();
std::string I_StdOutLogName();
// Where I_FlushStdOutCache saves the cache.
std::string I_StdOutCacheFileName();

// Creates "DATA\LOGS" and the three logs (truncating), printing each name.
void I_InitializeIO();
// Closes the logs, then the start-up window.
void I_ShutDownIO();

// Appends printed text to the console text cache: pieces end at CR, LF or
// both; a text continues the last line until a text ends in CR.
void I_CacheStdOut(const std::string& text);
// Saves the cache (CR LF lines) to I_StdOutCacheFileName, when it exists.
void I_FlushStdOutCache();
// The cache; nil until the first cached text.
const TDStringList* I_StdOutCache();

// Output hooks: the text in a box titled "MOX" (the second with the error icon).
void I_MessageBox(const std::string& text);
void I_ErrorMessageBox(const std::string& text);

// Owner of later message boxes: `window` when valid, else the main window (nil).
void I_SetMessageBoxOwner(void* window);
void* I_MessageBoxOwner();

// Tests only: logs closed, cache gone, line-complete flag set, owner nil.
void I_ResetIO();
