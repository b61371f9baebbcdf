#include "sound/i_mp3.h"

#include "sound/s_music.h"

void I_InitMP3() {}
void I_PlayMP3(const void*) {}
void I_StopMP3() {}
void I_PauseMP3() {}
void I_ResumeMP3() {}

void I_ShutDownMP3() {
  I_StopMP3();
  S_FreeMusicStreams();
}
