#include "sound/i_midifile.h"

#include <memory>
#include <vector>

#include "sound/i_soundgain.h"
#include "sound/i_tmidi.h"

namespace {

// Gone only through the calls below, never by the exit handlers: a player
// still playing then would stop into a synthesizer and a mixer already gone.
std::unique_ptr<TMidi>& player = *new std::unique_ptr<TMidi>;
std::vector<uint8_t> filedata;
int32_t master = 100;

}  // namespace

void I_InitMidiFile() {
  player.reset();
  filedata.clear();
}

bool I_PlayMidiFile(const void* data, int32_t size) {
  player.reset();
  const auto* bytes = static_cast<const uint8_t*>(data);
  filedata.assign(bytes, bytes + size);
  player = std::make_unique<TMidi>();
  if (!player->LoadData(filedata.data(), size)) {
    player.reset();
    return false;
  }
  player->Play(true);
  return true;
}

void I_StopMidiFile() { player.reset(); }

void I_PauseMidiFile() {
  if (player) player->Pause();
}

void I_ResumeMidiFile() {
  if (player) player->Resume();
}

void I_SetMidiFileVolume(int32_t volume) {
  master = I_MidiVolumePercent(volume);
  if (player) player->SetMasterVolume(master);
}

void I_UpdateMidiFile() {
  if (player) player->SetMasterVolume(master);
}

void I_ShutDownMidiFile() { I_InitMidiFile(); }

TMidi* I_MidiFilePlayer() { return player.get(); }
