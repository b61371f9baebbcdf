/*
 * Loads the soundfont's synthesizer at the first request and remembers the outcome, so a failure
 * warns once and later calls return null until another soundfont is set.
 */
#include "sound/platform/i_midisynth.h"

#include <fstream>
#include <memory>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "sound/platform/i_audio.h"

namespace {

std::unique_ptr<TMidiSink> synth;
bool tried = false;
TMidiSink* chosen = nullptr;

}  // namespace

TMidiSink* I_MidiSynth() {
  if (chosen) return chosen;
  if (tried) return synth.get();
  tried = true;
  if (!std::ifstream(soundfont, std::ios::binary)) {
    I_Warning("I_MidiSynth(): Soundfont %s not found\r\n", soundfont.c_str());
    return nullptr;
  }
  synth.reset(I_NewFluidSynth(soundfont));
  if (!synth) I_Warning("I_MidiSynth(): Can not load soundfont %s\r\n", soundfont.c_str());
  return synth.get();
}

void I_SetSoundFont(const std::string& path) {
  // The lock keeps the render routine out while the synthesizer it may be using is destroyed.
  TAudioLock lock;
  soundfont = path;
  synth.reset();
  tried = false;
}

void I_SetMidiSink(TMidiSink* sink) { chosen = sink; }
