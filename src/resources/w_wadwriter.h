// Builds a PWAD in memory, lump by lump, and writes it to a stream or a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_stream.h"

class TWadWriter {
 public:
  TWadWriter() = default;
  TWadWriter(const TWadWriter&) = delete;
  TWadWriter& operator=(const TWadWriter&) = delete;
  virtual ~TWadWriter() = default;

  // Names are upper-cased (a-z only); duplicates are kept in insertion order.
  void AddData(std::string_view name, const void* buffer, int32_t size);
  void AddString(std::string_view name, std::string_view text);
  // A marker lump without data.
  void AddSeparator(std::string_view name);

  // Writes the WAD at the stream's position; the directory offset and every
  // data position count from the stream's start. A name of more than 8
  // characters is fatal here. Saving leaves the lumps as they are.
  void SaveToStream(TDStream& stream);
  // Creates or truncates the file; false (with a warning) when it can not be
  // created or written completely.
  bool SaveToFile(std::string_view path);

  virtual void Clear();

  int32_t Count() const { return static_cast<int32_t>(lumps_.size()); }
  // The byte count SaveToStream writes.
  int64_t SavedSize() const;

 private:
  struct TWadWriterLump {
    std::string name;
    std::unique_ptr<TDMemoryStream> data;  // null for a marker
  };
  void AddLump(std::string_view name, const void* buffer, int32_t size, bool marker);

  std::vector<TWadWriterLump> lumps_;
};
