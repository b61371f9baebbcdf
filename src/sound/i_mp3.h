// MP3 music (music state 3). Music selection hands over a descriptor: the
// bytes "MP3" 0x1A and the stream of the file, which stays the music
// entry's. libmpg123 decodes it on a thread of its own into a ring of about
// half a second of 48000 Hz stereo frames that the mixer pulls; the song
// repeats at its end. Data that is not MPEG audio plays nothing.
#pragma once

#include <cstdint>

class TDStream;

constexpr int32_t MP3DESCRIPTORSIZE = 4 + sizeof(TDStream*);

// Writes the descriptor of the stream into 'out' (MP3DESCRIPTORSIZE bytes).
void I_MakeMP3Descriptor(void* out, TDStream* stream);
void I_InitMP3();
// Ends what played (its thread first), then plays the descriptor's stream.
void I_PlayMP3(const void* descriptor);
void I_StopMP3();
void I_PauseMP3();
void I_ResumeMP3();
// Music volume 0..15.
void I_SetMP3Volume(int32_t volume);
// Stops the player and frees the music table's MP3 streams.
void I_ShutDownMP3();
// Frames decoded and not yet mixed (tests).
int32_t I_MP3BufferedFrames();
bool I_MP3Decoding();
