// Printing texts into files: characters only, no terminator, no line end.
#pragma once

#include <string_view>

#include "m_format.h"
#include "m_stream.h"

// `fd` is a byte file opened by OpenFileRec.
void FileRecPrint(int fd, std::string_view text);

template <class... A>
void FileRecPrintf(int fd, std::string_view fmt, const A&... args) {
  FileRecPrint(fd, FormatText(fmt, args...));
}

// Does nothing when the stream is absent.
void FilePrint(TFile* stream, std::string_view text);

template <class... A>
void FilePrintf(TFile* stream, std::string_view fmt, const A&... args) {
  if (stream) FilePrint(stream, FormatText(fmt, args...));
}
