/*
 * Picks a player for a song from its bytes and routes the game's later requests to it.
 * I_RegisterSong ends a MIDI-file or MP3 song, detects the format and starts the matching player,
 * recording the choice in musicstate. Stop, pause, resume, volume and update then look that state
 * up in a table of calls. MUS data differs from the rest: registration only converts it,
 * I_PlaySong makes it current, and the per-frame update feeds it.
 */
#include "sound/i_music.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "sound/i_midifile.h"
#include "sound/i_musmidi.h"
#include "sound/i_musplayer.h"
#include "sound/i_mikmod.h"
#include "sound/i_modplayer.h"
#include "sound/i_mp3.h"
#include "sound/i_s3mmusic.h"
#include "sound/i_sound.h"

namespace {

// Selects the row for each request, so it must change together with the player that is started.
int32_t musicstate = MUSICSTATE_NONE;

bool StartsWith(const void* data, int32_t size, const char* magic, int32_t length) {
  return data && size >= length && std::memcmp(data, magic, static_cast<size_t>(length)) == 0;
}

// What each music state's player does with the requests of the game.
struct TMusicPlayerCalls {
  // The song matters to the MUS player alone; the other rows ignore it and stop whatever they
  // play.
  void (*stop)(registeredsong_t* song);
  void (*pause)();
  void (*resume)();
  void (*volume)(int32_t volume);
  void (*update)();
};

void Nothing() {}
void NoSong(registeredsong_t*) {}
void NoVolume(int32_t) {}

// Indexed by the state itself, so the rows must keep the order MUSICSTATE_NONE to MUSICSTATE_MOD.
const TMusicPlayerCalls PLAYERS[] = {
    {NoSong, Nothing, Nothing, NoVolume, Nothing},
    {I_StopMusic, I_PauseSong, I_ResumeSong, I_SetMusicVolume, I_ProcessMusic},
    {[](registeredsong_t*) { I_StopMidiFile(); }, I_PauseMidiFile, I_ResumeMidiFile, I_SetMidiFileVolume,
     I_UpdateMidiFile},
    {[](registeredsong_t*) { I_StopMP3(); }, I_PauseMP3, I_ResumeMP3, I_SetMP3Volume, Nothing},
    {[](registeredsong_t*) { I_StopMOD(); }, I_PauseMOD, I_ResumeMOD, I_SetMODVolume, I_UpdateMOD},
};

// MikMod's kinds pass the state on.
const TMusicPlayerCalls MIKMOD = {
    [](registeredsong_t*) { I_StopMik(musicstate); }, [] { I_PauseMik(musicstate); },
    [] { I_ResumeMik(musicstate); }, [](int32_t volume) { I_SetMikVolume(volume, musicstate); },
    [] { I_UpdateMik(musicstate); }};

// The states S3M, IT and XM are neighbours in the enum and share one row. A value outside the enum
// gets the row that does nothing.
const TMusicPlayerCalls& PlayerOf(int32_t state) {
  if (state >= MUSICSTATE_S3M && state <= MUSICSTATE_XM) return MIKMOD;
  return state >= MUSICSTATE_NONE && state < MUSICSTATE_S3M ? PLAYERS[state] : PLAYERS[MUSICSTATE_NONE];
}

// Modules of MikMod's kinds start there with the music volume.
void StartMik(const void* data, int32_t size, int32_t kind) {
  musicstate = kind;
  I_MikPlay(data, size, kind);
  I_SetMikVolume(music_volume, kind);
}

// False when the song cannot be played and must not be handed out.
bool Recognise(registeredsong_t* song, const void* data, int32_t size) {
  const int32_t format = I_SongFormat(data, size);
  if (format == SONGFORMAT_MOD) {
    musicstate = MUSICSTATE_MOD;
    I_PlayMOD(data, size);
    I_SetMODVolume(music_volume);
  } else if (format == SONGFORMAT_S3M) {
    StartMik(data, size, MUSICSTATE_S3M);
  } else if (format == SONGFORMAT_XM) {
    StartMik(data, size, MUSICSTATE_XM);
  } else if (format == SONGFORMAT_IT) {
    StartMik(data, size, MUSICSTATE_IT);
  } else if (format == SONGFORMAT_MP3) {
    musicstate = MUSICSTATE_MP3;
    // Comes before the start, unlike for the other players, because the MP3 code keeps the volume
    // and gives it to the player it creates.
    I_SetMP3Volume(music_volume);
    I_PlayMP3(data);
  } else if (format == SONGFORMAT_ID3) {
    // Not played, and the player in use stays.
  } else if (format != SONGFORMAT_MIDI && I_MusToMidi(data, size, song->events)) {
    // The untouched copy is taken before any volume change; I_SetMusicVolume finds the volume
    // events by it, index for index.
    song->converted = song->events;
    // The fresh events carry the score's own volumes, so the music volume has to be written into
    // them at the next feeding even if it did not change.
    I_ForgetStreamVolume();
    I_InitMidiStream();
    musicstate = MUSICSTATE_MIDISTREAM;
    // Fails when I_InitMidiStream opened nothing, as with "-nomusic"; the song is then refused.
    if (!I_MidiStreamOpen()) {
      I_Warning("I_RegisterSong(): Could not initialize midi stream\r\n");
      musicstate = MUSICSTATE_NONE;
      return false;
    }
  } else if (format == SONGFORMAT_MIDI) {
    // Already in this state, the MUS stream was shut down when the first MIDI file started.
    if (musicstate != MUSICSTATE_MIDIFILE) I_ShutDownMidiStream();
    musicstate = MUSICSTATE_MIDIFILE;
    // Read from memory: no temporary file.
    if (!I_PlayMidiFile(data, size)) {
      musicstate = MUSICSTATE_NONE;
      return false;
    }
    I_SetMidiFileVolume(music_volume);
  }
  return true;
}

}  // namespace

// The order decides when data could pass several tests. XM, IT and MIDI need at least one byte
// beyond their magic, so exactly 16 bytes of "Extended Module:" are not XM.
int32_t I_SongFormat(const void* data, int32_t size) {
  if (I_IsMODModule(data, size)) return SONGFORMAT_MOD;
  if (I_IsS3MModule(data, size)) return SONGFORMAT_S3M;
  if (size > 16 && StartsWith(data, size, "Extended Module:", 16)) return SONGFORMAT_XM;
  if (size > 4 && StartsWith(data, size, "IMPM", 4)) return SONGFORMAT_IT;
  if (StartsWith(data, size, "MP3\x1A", 4)) return SONGFORMAT_MP3;
  if (StartsWith(data, size, "ID3\x04", 4)) return SONGFORMAT_ID3;
  if (I_IsMusData(data, size)) return SONGFORMAT_MUS;
  if (size > 4 && StartsWith(data, size, "MThd", 4)) return SONGFORMAT_MIDI;
  return SONGFORMAT_UNKNOWN;
}

int32_t I_MusicState() { return musicstate; }

// The caller owns the result and gives it back through I_UnRegisterSong. Where null is returned,
// Recognise has set the state to MUSICSTATE_NONE.
registeredsong_t* I_RegisterSong(const void* data, int32_t size) {
  auto* song = new registeredsong_t;
  song->count = I_CountMusEvents(data, size);
  song->events.resize(static_cast<size_t>(song->count));
  song->converted.resize(static_cast<size_t>(song->count));
  // These two are stopped before the data is examined, so they end even if the new song cannot be
  // played.
  if (musicstate == MUSICSTATE_MIDIFILE) I_StopMidiFile();
  if (musicstate == MUSICSTATE_MP3) I_StopMP3();
  if (Recognise(song, data, size)) return song;
  delete song;
  return nullptr;
}

void I_UnRegisterSong(registeredsong_t* song) {
  if (!song) return;
  // Must come before the delete: the MIDI stream may still hold the song's headers and events, and
  // the streamed pointer would dangle.
  I_StopSong(song);
  delete song;
}

// The looping flag is ignored. Players other than the MUS one were already started by
// I_RegisterSong.
void I_PlaySong(registeredsong_t* song, bool) {
  if (song && I_MidiStreamOpen()) I_SetStreamedSong(song);
}

void I_StopSong(registeredsong_t* song) {
  if (!song) return;
  I_StopMusicPlayer(song);
  // From here on I_ProcessMusic has no song to read from.
  if (I_StreamedSong() == song) I_SetStreamedSong(nullptr);
}

void I_StopMusicPlayer(registeredsong_t* song) { PlayerOf(musicstate).stop(song); }
void I_PauseMusicPlayer() { PlayerOf(musicstate).pause(); }
void I_ResumeMusicPlayer() { PlayerOf(musicstate).resume(); }
void I_SetMusicPlayerVolume(int32_t volume) { PlayerOf(musicstate).volume(volume); }
void I_UpdateMusic() { PlayerOf(musicstate).update(); }

void I_InitMusic() {
  musicstate = MUSICSTATE_NONE;
  // The MIDI stream and its synthesizer start at the first MUS song.
  I_InitMidiFile();
  I_InitMP3();
  I_InitMOD();
  I_InitMik();
  I_InitS3M();
}

void I_ShutDownMusic() {
  I_ShutDownMidiStream();
  I_StopMidiFile();
  I_ShutDownMidiFile();
  I_ShutDownMP3();
  I_StopMOD();
  I_ShutDownMOD();
  I_StopS3M();
  I_ShutDownS3M();
  // Uses the state of the last song, which has to be intact up to this call.
  I_StopMik(musicstate);
  I_ShutDownMik();
}
