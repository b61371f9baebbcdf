// Sound aliases: logical sound names (often path-like, WEAPONS/SHOT) that
// stand for sound lumps of at most 8 characters, read from SNDINFO texts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Base/m_stringlist.h"

// NAME=VALUE lines, upper-case, in reading order; the first of a name wins.
// Made by SC_Init, freed by SC_ShutDown.
extern std::unique_ptr<TDStringList> SoundAliases;
// Every SNDINFO text joined, as last read.
extern std::string SndInfoText;

// The SNDINFO lumps in lump order, then the archive files SNDINFO and
// SNDINFO.txt (their include directives expanded), into SoundAliases.
void SC_ParseSndInfoLumps();
// The lump name for a sound name, "0" for none; a name that is no alias and
// holds no '/' passes unchanged.
std::string SC_SoundAlias(std::string_view name);
// Quotes and braces become blanks, '\' becomes '/', a-z upper case.
std::string SC_NormalizeSoundText(std::string_view text);
