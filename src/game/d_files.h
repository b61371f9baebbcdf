// The resource files and archives named on the command line.
#pragma once

#include <string>
#include <string_view>

class TDStringList;

// The files the lump directory is built from, in the order they were added.
TDStringList& D_LoadedFiles();

// An empty name or one already listed does nothing; else the name joins the
// loaded files and the archive file system.
void D_AddFile(const std::string& name);
// Every word after the switch up to the next switch, as a resource file.
void D_AddFilesFromParm(std::string_view name);
// The same words, straight to the archive file system.
void D_AddPakFilesFromParm(std::string_view name);
// Every command-line word ending in .WAD or .OUT becomes a resource file, one
// ending in .PK3, .PK4, .ZIP or .PAK an archive.
void D_AddCommandLineFiles();
