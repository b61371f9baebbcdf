#include "m_fileprint.h"

#include <unistd.h>

#include <cerrno>

void FileRecPrint(int fd, std::string_view text) {
  size_t done = 0;
  while (fd >= 0 && done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void FilePrint(TFile* stream, std::string_view text) {
  if (stream) stream->Write(text.data(), static_cast<int32_t>(text.size()));
}
