// MP3 music. Music selection hands over a descriptor: the bytes "MP3" 0x1A
// and the stream of the file. No decoder is built yet: nothing plays.
#pragma once

void I_InitMP3();
void I_PlayMP3(const void* descriptor);
void I_StopMP3();
void I_PauseMP3();
void I_ResumeMP3();
// Stops the player and frees the music table's MP3 streams.
void I_ShutDownMP3();
