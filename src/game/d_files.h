// Finding and adding resource files: the folders searched, the loaded-files
// list, the file switches and lists, the engine archive and the game data
// file, response files and the game directories.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TDStringList;

// Set by every file switch, archive and patch named on the command line.
extern bool ExternalFilesAdded;
// Set by the archive switches and archives named on the command line.
extern bool ExternalArchivesAdded;

// The names tried when the lump directory has no palette.
constexpr const char* FALLBACKFILES[] = {"MOXSAMPLE.DAT"};

// The files the lump directory is built from, in the order they were added.
TDStringList& D_LoadedFiles();
// Frees the loaded-files list and the game directories.
void D_FreeFileLists();

// The folders a file is looked for in, in order, each ending in '\':
// KURNWADDIR, the parts of KURNWADPATH, of additionalwadpaths, then each store
// install folder (STOREAPPLICATIONS, in order) with its "base\" and
// "base\wads\", each behind its setting.
std::unique_ptr<TDStringList> D_DataFileFolders();
// The name when it exists as given; else its name part in the first search
// folder that has it; else the name unchanged.
std::string D_FindDataFile(std::string_view name);
// The first of FALLBACKFILES that D_FindDataFile finds; empty when none is.
std::string D_FindFallbackFile();

// An empty name or one already listed (case aside) does nothing; else the
// name joins the loaded files and the archive file system. In a build with
// GL-nodes files, a ".WAD" (with autoloadgwafiles) also lists its ".GWA":
// beside it, under the CD-ROM path, or ND_WadGWAFilePath's, made by
// D_GWABuilder when missing.
void D_AddFile(const std::string& name);
// glx_BuildNodes; tests put a stub in its place.
extern bool (*D_GWABuilder)(const std::string& wad, const std::string& gwa);
// A ';'-separated (else ','-separated) list of resource files, respectively
// archives, in order.
void D_AddFileList(std::string_view text);
void D_AddPakFileList(std::string_view text);
// Every word after the switch up to the next switch: a found resource file, an
// archive, a patch file.
void D_AddFilesFromParm(std::string_view name);
void D_AddPakFilesFromParm(std::string_view name);
void D_AddPatchFilesFromParm(std::string_view name);
// Every command-line word ending in .WAD or .OUT becomes a resource file, one
// ending in .PK3, .PK4, .ZIP or .PAK an archive.
void D_AddCommandLineFiles();

// The engine archive "MOX.pk3", to the archive file system.
void D_AddSystemWAD();
// The game data file: -idat, the remembered tarno_dat_file when it exists, or
// "TARNO.DAT", searched; with a window, the file dialog asks for a missing one.
// A missing file gives its place to the first fallback file found, and is
// warned about when -idat named it or no fallback file is found either.
void D_AddTarnoDAT();

// Replaces each "@name" argument by the words of that file.
void D_ExpandResponseFiles();

// Builds the lump directory from the loaded files; without a palette adds
// the first fallback file found, else the first "*.wad" of the current folder.
// Fatal when the directory stays empty.
void D_InitLumpDirectory();

// The loaded files' names before their first '.', last file first, ahead of
// "TARNO,TARNO1", each once; they become the folders searched first for
// external pictures.
void D_IdentifyGameDirectories();
const TDStringList& D_GameDirectories();

// Tests only: empty lists, flags off.
void D_ResetFiles();
