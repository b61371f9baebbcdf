/*
 * Asks the user for a file name, either through a desktop dialog program run as a child process or
 * by prompting on a terminal. Both ways clear the name first and fill it only when a file was
 * chosen. The desktop way takes the first line the dialog prints; the terminal way repeats its
 * prompt until the line is empty or names a regular file.
 */
#include <sys/stat.h>

#include "Base/platform/i_filechooser.h"
#include "Base/platform/i_process.h"

namespace {

std::string Join(const std::vector<std::string>& words, const std::string& separator) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : separator) + w;
  return text;
}

std::vector<std::string> ZenityArguments(const TFileChooserRequest& request) {
  std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + request.title,
                                   "--filename=" + request.filename};
  // Each filter is an argument of its own: name Maps with patterns *.a and *.b gives
  // "--file-filter=Maps | *.a *.b".
  for (const TFileFilter& f : request.filters) argv.push_back("--file-filter=" + f.name + " | " + Join(f.patterns, " "));
  return argv;
}

std::vector<std::string> KDialogArguments(const TFileChooserRequest& request) {
  std::vector<std::string> filters;
  for (const TFileFilter& f : request.filters) filters.push_back(Join(f.patterns, " ") + "|" + f.name);
  // Here all filters share one argument, one per line with the patterns first, as in "*.a
  // *.b|Maps".
  return {"kdialog", "--title", request.title, "--getopenfilename", request.filename, Join(filters, "\n")};
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool IsRegularFile(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TChooserResult I_DesktopChooseFile(const TFileChooserRequest& request, std::string& name) {
  name.clear();
  std::vector<std::string> argv;
  if (!I_FindProgram("zenity").empty()) argv = ZenityArguments(request);
  else if (!I_FindProgram("kdialog").empty()) argv = KDialogArguments(request);
  else return TChooserResult::Unavailable;
  std::string output;
  switch (I_RunProcess(argv, output)) {
    case 0:
      name = FirstLine(output);
      return name.empty() ? TChooserResult::Cancelled : TChooserResult::Chosen;
    // Both programs exit with 1 when the user cancels; the -1 of a failed start goes to the
    // default case.
    case 1: return TChooserResult::Cancelled;
    default: return TChooserResult::Unavailable;  // it could not show itself
  }
}

TChooserResult I_TerminalChooseFile(const TFileChooserRequest& request, FILE* in, FILE* out, std::string& name) {
  name.clear();
  for (;;) {
    std::fprintf(out, "%s (an empty line cancels): ", request.title.c_str());
    std::fflush(out);
    std::string line;
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n') line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      // At end of input nobody typed a newline, so one is printed to leave the prompt's line.
      if (c == EOF) std::fputc('\n', out);
      return TChooserResult::Cancelled;
    }
    if (IsRegularFile(line)) {
      name = line;
      return TChooserResult::Chosen;
    }
    std::fprintf(out, "%s: file not found.\n", line.c_str());
  }
}
