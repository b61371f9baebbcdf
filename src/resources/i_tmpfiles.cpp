/*
 * Keeps a list of file paths and deletes those files at shut-down. The list is created by
 * whichever call needs it first and dropped after the deletion, so shutting down twice does
 * nothing more.
 */
#include "resources/i_tmpfiles.h"

#include <memory>

#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"

namespace {

std::unique_ptr<TDStringList> tempfiles;

// A request before start-up's I_InitTempFiles still gets its file deleted.
TDStringList& TempFiles() {
  if (!tempfiles) tempfiles = std::make_unique<TDStringList>();
  return *tempfiles;
}

}  // namespace

void I_InitTempFiles() { TempFiles(); }

std::string I_NewTempFile(std::string_view name) {
  const std::string folder = I_WritableBaseFolder() + "DATA\\TMP\\";
  MakeDirs(folder);
  const std::string path = I_NativePath(folder + FileNamePart(name));
  // Listed before the file exists; one never written is simply passed over at shut-down.
  TempFiles().Add(path);
  return path;
}

void I_DeclareTempFile(std::string_view path) { TempFiles().Add(path); }

void I_ShutDownTempFiles() {
  if (!tempfiles) return;
  for (int32_t i = 0; i < tempfiles->Count(); i++) DeleteFileIfExists((*tempfiles)[i]);
  tempfiles.reset();
}
