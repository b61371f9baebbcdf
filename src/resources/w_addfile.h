// How files enter the lump directory: at start-up from the list of resource
// files, later by runtime loads, and the one reloadable '~' file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/m_object.h"
#include "Base/m_stream.h"
#include "Base/m_stringlist.h"

// The converters of the game data file and of foreign WADs (nil: such files
// are not converted). A converter returns the WAD it built in a memory
// stream, or nil on failure.
using TWadConverter = std::shared_ptr<TDStream> (*)(std::string_view path);
using TForeignWadTest = bool (*)(std::string_view path);
extern TWadConverter W_GameDataConverter;
extern TForeignWadTest W_IsForeignWADHook;
extern TWadConverter W_ForeignWADConverter;

// Adds one file's lumps: a WAD (".WAD", ".SWD", a ".OUT" with a WAD id, or a
// converted file) adds its directory, anything else one lump named after the
// file. A leading '~' is removed from name and marks the reloadable file.
// Returns the stream the lumps read from; nil when nothing was added and for
// the reloadable file.
std::shared_ptr<TDStream> W_AddFile(std::string& name);

// Starts from an empty directory, adds every file of the list in order
// (writing each name back without its '~'), sets up the lump cache and the
// hash, then loads the WADs queued from archives. Returns numlumps.
int32_t W_InitMultipleFiles(TDStringList& list);

// Rereads positions and sizes of the reloadable file's lumps.
void W_Reload();

// Appends the lumps of a WAD, or replaces them in place when the same file
// comes again with the same lump count. From archive: opened through the
// archive file system.
void W_RuntimeLoad(std::string_view name, bool fromarchive);

// Remembers a WAD inside an archive for the end of W_InitMultipleFiles.
void W_QueueRuntimeFile(std::string_view name);
// True while WADs from archives wait for W_InitMultipleFiles.
bool W_HasQueuedRuntimeFiles();

// One runtime-loaded file.
class rtlinfo_t : public TObject {
 public:
  explicit rtlinfo_t(std::string_view name) : filename(name) {}
  std::string filename;  // upper-cased
  int32_t firstlump = -1;
  int32_t numlumps = -1;
  std::shared_ptr<TDStream> stream;
};

// The runtime-load records, nil before the first runtime load.
const TDStringList* W_RuntimeLoadList();

// Frees the runtime-load records and their streams (lumps keep theirs).
void W_ReleaseRuntimeLoads();

// Part of W_ShutDown: frees the queue and the runtime-load list, forgets the
// reloadable file.
void W_ShutDownFiles();
