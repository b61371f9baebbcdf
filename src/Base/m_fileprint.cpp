/*
 * Writes text to a descriptor or a stream, carrying on after partial descriptor writes.
 */
#include "m_fileprint.h"

#include <algorithm>
#include <limits>

#include "Base/platform/i_osfiles.h"

void FileRecPrint(int fd, std::string_view text) {
  size_t done = 0;
  while (fd >= 0 && done < text.size()) {
    const size_t part = std::min<size_t>(text.size() - done, std::numeric_limits<int32_t>::max());
    int32_t error = 0;
    const int32_t n = I_OSWriteFile(fd, text.data() + done, static_cast<int32_t>(part), error);
    // Zero progress must also end the loop, or it would repeat for ever; the remaining text is
    // dropped.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void FilePrint(TFile* stream, std::string_view text) {
  if (stream) stream->Write(text.data(), static_cast<int32_t>(text.size()));
}
