/*
 * Moves whole files through a local TFile, checking IOResult before any data moves. Writing and
 * appending report failure through their result, while reading ends in I_Error. Appending hands a
 * missing file to the plain write, and the vector form copies out of the zone read's block.
 */
#include "Base/m_wholefile.h"

#include "Base/i_error.h"
#include "Base/m_files.h"
#include "Base/m_stream.h"
#include "Base/z_zone.h"

bool M_WriteFile(std::string_view name, const void* buffer, int32_t size) {
  TFile file(name, 0);
  if (file.IOResult() != 0) return false;
  return size > 0 && file.Write(buffer, size) > 0;
}

int32_t M_AppendFile(std::string_view name, const void* buffer, int32_t size) {
  if (!IsFile(name)) return M_WriteFile(name, buffer, size) ? size : 0;
  if (size <= 0) return 0;
  TFile file(name, 2);
  if (file.IOResult() != 0) return 0;
  file.Seek(0, 2);
  return file.Write(buffer, size);
}

std::vector<uint8_t> M_ReadFileBytes(std::string_view name) {
  void* data = nullptr;
  const int32_t length = M_ReadFile(name, data);
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> out(bytes, bytes + length);
  Z_Free(data);
  return out;
}

int32_t M_ReadFile(std::string_view name, void*& buffer) {
  TFile file(name, 1);
  // A failed open counts as size -1, so the test below covers it too.
  const int32_t size = file.IOResult() == 0 ? file.Size() : -1;
  if (size < 0 || file.IOResult() != 0) I_Error("M_ReadFile(): Could not read file %s\r\n", name);
  void* data = Z_Malloc(size, ZONE_STATIC, nullptr);
  if (file.Read(data, size) != size) {
    Z_Free(data);
    I_Error("M_ReadFile(): Could not read file %s\r\n", name);
  }
  buffer = data;
  return size;
}
