// Feeds arbitrary bytes to the reader of the store client's install records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Base/i_storerecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t total = 0;
  for (const auto& [key, value] : I_ParseStoreKeyValues(text)) total += key.size() + value.size();
  // Every pair's bytes come from the text: two strings never hold more than it.
  if (total > size) __builtin_trap();
  return 0;
}
