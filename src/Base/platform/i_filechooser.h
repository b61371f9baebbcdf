// Choosing one existing file: a desktop chooser run as a child process
// (zenity or kdialog, whichever is installed), or a prompt in a terminal.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct TFileFilter {
  std::string name;                   // "DAT files (*.dat)"
  std::vector<std::string> patterns;  // "*.dat"
};

struct TFileChooserRequest {
  std::string title;
  std::string filename;  // the name offered first
  std::vector<TFileFilter> filters;
};

enum class TChooserResult { Chosen, Cancelled, Unavailable };

// Unavailable when neither chooser is installed or it could not run.
TChooserResult I_DesktopChooseFile(const TFileChooserRequest& request, std::string& name);

// Asks on `out` and reads a line from `in` until it names an existing file; an
// empty line or the end of the input cancels.
TChooserResult I_TerminalChooseFile(const TFileChooserRequest& request, FILE* in, FILE* out, std::string& name);
