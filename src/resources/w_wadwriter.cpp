/*
 * Collects named lumps in memory and writes them out as a PWAD: header, directory, then the data
 * in the order added. Each lump's bytes are copied into its own memory stream when it is added, so
 * the caller's buffer is free afterwards. Saving does not consume the lumps; they stay until
 * Clear.
 */
#include "resources/w_wadwriter.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_strings.h"
#include "resources/m_lebytes.h"
#include "resources/w_names.h"
#include "resources/w_wadreader.h"

// A separator has no data stream at all, an empty lump has an empty one; both are saved with size
// 0.
void TWadWriter::AddLump(std::string_view name, const void* buffer, int32_t size, bool marker) {
  TWadWriterLump lump{UpperCaseAscii(name), nullptr};
  if (!marker) {
    lump.data = std::make_unique<TDMemoryStream>();
    if (size > 0) lump.data->Write(buffer, size);
  }
  lumps_.push_back(std::move(lump));
}

void TWadWriter::AddData(std::string_view name, const void* buffer, int32_t size) {
  AddLump(name, buffer, size, false);
}

void TWadWriter::AddString(std::string_view name, std::string_view text) {
  AddLump(name, text.data(), static_cast<int32_t>(text.size()), false);
}

void TWadWriter::AddSeparator(std::string_view name) { AddLump(name, nullptr, 0, true); }

void TWadWriter::SaveToStream(TDStream& stream) {
  const int32_t start = stream.Position();
  const int32_t count = Count();

  uint8_t header[WADHEADERSIZE];
  std::memcpy(header, "PWAD", 4);
  PutLE32(header + 4, count);
  // Offsets count from the start of the stream: saving at position 100 gives a directory offset of
  // 112.
  PutLE32(header + 8, start + WADHEADERSIZE);
  stream.Write(header, WADHEADERSIZE);

  // The directory is known only after the data is written: reserve its room.
  const int32_t dirpos = stream.Position();
  std::vector<uint8_t> directory(static_cast<size_t>(count) * FILELUMPSIZE);
  stream.Write(directory.data(), static_cast<int32_t>(directory.size()));

  for (int32_t i = 0; i < count; i++) {
    const TWadWriterLump& lump = lumps_[i];
    uint8_t* entry = directory.data() + static_cast<size_t>(i) * FILELUMPSIZE;
    const int32_t size = lump.data ? lump.data->Size() : 0;
    PutLE32(entry, stream.Position());
    PutLE32(entry + 4, size);
    // A name over 8 characters is accepted when added and becomes fatal only here.
    std::memcpy(entry + 8, stringtochar8(lump.name).c, 8);
    if (size > 0) stream.Write(lump.data->Data(), size);
  }

  const int32_t endpos = stream.Position();
  // Goes back to fill the reserved room with the real entries, then returns to the end so that the
  // caller can go on writing after the WAD.
  stream.Seek(dirpos, 0);
  stream.Write(directory.data(), static_cast<int32_t>(directory.size()));
  stream.Seek(endpos, 0);
}

bool TWadWriter::SaveToFile(std::string_view path) {
  TFile file(path, 0);
  if (file.IOResult() != 0) {
    I_Warning("TWadWriter.SaveToFile(): Can not create file %s\r\n", path);
    return false;
  }
  SaveToStream(file);
  // A failed write leaves the file short of the WAD's full length.
  if (file.Size() != SavedSize()) {
    I_Warning("TWadWriter.SaveToFile(): Can not write file %s\r\n", path);
    return false;
  }
  return true;
}

// Must mirror what SaveToStream writes: a 100-byte lump and a separator make 12 + 16 + 100 + 16 =
// 144 bytes.
int64_t TWadWriter::SavedSize() const {
  int64_t size = WADHEADERSIZE;
  for (const TWadWriterLump& lump : lumps_) size += FILELUMPSIZE + (lump.data ? lump.data->Size() : 0);
  return size;
}

void TWadWriter::Clear() { lumps_.clear(); }
