// Compressed and foreign sound files turned into 16-bit little-endian PCM
// WAV files in memory through libsndfile, which reads and writes the
// engine's own streams.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/m_stream.h"
#include "resources/pak_stream.h"

// libsndfile's file handle, kept out of the callers' sight.
struct sf_private_tag;
struct SF_INFO;

// Sample formats that always take the normalising path.
constexpr int32_t SF_SUBTYPE_FLOAT = 0x0006;
constexpr int32_t SF_SUBTYPE_DOUBLE = 0x0007;
constexpr int32_t SF_SUBTYPE_VORBIS = 0x0060;
constexpr int32_t AUDIOLIB_WAV16 = 0x10010002;
constexpr int32_t AUDIOLIB_READ = 0x10;
constexpr int32_t AUDIOLIB_WRITE = 0x20;
constexpr int32_t AUDIOLIB_PIECE = 4096;

// Copies every frame of source into destination: as integers, or, when
// normalising or for floating and Vorbis sources, as doubles scaled so that
// the loudest sample reaches full scale. The frames written; 0 for silence.
int64_t Audiolib_CopyFrames(sf_private_tag* source, sf_private_tag* destination, const SF_INFO& info,
                            bool normalise, int32_t subtype);

// A sound or music file: ranked by the game directories, else from the
// archive folder; nil when it does not open.
std::unique_ptr<TPakStream> I_OpenSoundFile(const std::string& filename, bool ingamedirectories,
                                            const char* folder);
// An external sound file: ranked by the game directories when
// `preferewavnamesingamedirectory` is on, else from the archive folder
// SOUNDS. Nil when it does not open.
std::unique_ptr<TPakStream> I_OpenExternalSound(const std::string& filename);

// The first external file for the sound name ("%s.ogg" ... "ds%s.snd"),
// converted: a memory stream at position 0, or nil when none opens or
// converts. A find is printed; a file that is not Ogg, FLAC, VOC or AU data
// by its signature is refused with a warning.
std::unique_ptr<TDStream> Audiolib_SearchSoundPAK(std::string_view name, bool normalise);

// Compressed audio held in memory (Ogg, FLAC, VOC or AU by its signature,
// anything else is refused): on success `out` is a new zone block
// (sound tag, owned by `out`) holding the whole WAV file and `outsize` its
// length; otherwise nil and 0.
bool Audiolib_ConvertSoundData(const void* data, int32_t size, void*& out, bool normalise, int32_t& outsize);
