// Console commands over the lump directory: sizes, numbers, the count, and
// writing a lump to a file.
#pragma once

#include <string>

// "lumpsize, lumplength, lumplen", "lumpnum, checknumforname", "numlumps"
// and "savelumptodisk".
void W_RegisterLumpCommands();

// A lump number below the count, else a lump name ("-1" is a name).
void Cmd_LumpSize(const std::string& lump, const std::string& unused);
void Cmd_LumpNum(const std::string& name, const std::string& unused);
void Cmd_NumLumps(const std::string& unused1, const std::string& unused2);
// A file name without a '.' gets ".lmp".
void Cmd_SaveLumpToDisk(const std::string& name, const std::string& file);
