#include "sound/platform/i_midisynth.h"

#include <memory>

#include "sound/platform/i_audio.h"

namespace {

std::string soundfont = DEFAULT_SOUNDFONT;
std::unique_ptr<TMidiSink> synth;
bool tried = false;
TMidiSink* chosen = nullptr;

}  // namespace

TMidiSink* I_MidiSynth() {
  if (chosen) return chosen;
  if (!tried) synth.reset(I_NewFluidSynth(soundfont));
  tried = true;
  return synth.get();
}

void I_SetSoundFont(const std::string& path) {
  TAudioLock lock;
  soundfont = path;
  synth.reset();
  tried = false;
}

void I_SetMidiSink(TMidiSink* sink) { chosen = sink; }
