// The sample format of every sound number, and the two WAV readers that
// fill it: the walk over a WAV file's chunks and the probe over a lump's words.
#pragma once

#include <cstdint>
#include <string_view>

#include "Base/m_stream.h"

// Where a sound's samples came from.
constexpr uint8_t SFXSOURCE_RAW = 0;  // or not parsed yet
constexpr uint8_t SFXSOURCE_LUMP = 1;
constexpr uint8_t SFXSOURCE_EXTERNAL = 2;
constexpr uint8_t SFXSOURCE_DISCARDED = 3;  // never looked for again

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct sfxformat_t {
  int32_t length = 0;  // bytes of samples
  int32_t offset = 0;  // where the samples started in the sound's file or lump
  uint16_t formattag = 0;
  int32_t samplespersec = 0;
  int32_t avgbytespersec = 0;
  uint8_t bitspersample = 0;
  uint8_t channels = 0;
  uint8_t source = SFXSOURCE_RAW;
};

// A whole WAV file from the stream's start; on success the data chunk's
// bytes are in a new sound-tagged zone block owned by `data`, with length
// and format set and offset 0. Warnings name `name`.
bool I_ReadWavStream(TDStream& stream, std::string_view name, sfxformat_t& format, void** data);
// A RIFF WAVE image in memory; on success length, offset and format are set.
// A warning ends it, leaving length 0.
bool I_ParseRiffLump(const uint8_t* data, int32_t size, std::string_view name, sfxformat_t& format);
