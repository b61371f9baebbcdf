// MUS scores as MIDI stream events: two tempo events, then one event for
// each score event up to and with the first end. Counting and converting
// walk the score the same bounded way: a score without an end ends with its
// data.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/i_midistream.h"

// The ticks a quarter of converted scores.
constexpr uint32_t MUS_TIMEDIVISION = 24;

// Starts with "MUS" 0x1A.
bool I_IsMusData(const void* data, int32_t size);
// Events the conversion makes; 2 for data that is not MUS.
int32_t I_CountMusEvents(const void* data, int32_t size);
// Fills events (as many as I_CountMusEvents said); false with a warning for
// data that is not MUS.
bool I_MusToMidi(const void* data, int32_t size, std::vector<midistreamevent_t>& events);
// The MIDI controller of a MUS system event; -1 for an unknown one.
int32_t XLateMUSControl(int32_t code);
