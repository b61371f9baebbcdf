// The MOD replayer's module record and its functions: a sequencer that steps
// through pattern rows and ticks applying the effect commands, and a mixer
// that resamples up to 32 channels at twice the output rate and filters the
// result down. Everything lives in the record, so any number of modules can
// be driven at once without a device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t MOD_MAXCHANNELS = 32;
constexpr int32_t MOD_HEADERSIZE = 1084;
constexpr int32_t MOD_ROWS = 64;
constexpr int32_t MOD_INSTRUMENTS = 32;
constexpr int32_t MOD_RAMPFRAMES = 64;
constexpr int32_t MOD_FRACBITS = 15;
constexpr int32_t MOD_FRACMASK = (1 << MOD_FRACBITS) - 1;

struct TInstrument {
  std::string name;
  int32_t volume = 0;    // 0..64
  int32_t finetune = 8;  // 0..15, 8 = none
  int32_t loopstart = 0;
  int32_t looplength = 0;
  // The samples plus one after the loop end, a copy of the loop start's.
  std::vector<int8_t> data = std::vector<int8_t>(1, 0);
};

struct TModNote {
  int32_t key = 0;  // 12-bit period
  int32_t instrument = 0;
  int32_t effect = 0;  // 16 + x for the extended command Ex
  int32_t parameter = 0;
};

struct TModChannel {
  TModNote note;
  int32_t period = 0;
  int32_t portaperiod = 0;
  int32_t volume = 0;
  int32_t panning = 0;
  int32_t finetune = 0;
  int32_t amplitude = 0;
  int32_t sampleoffset = 0;
  int32_t sampleidx = 0;
  int32_t samplefra = 0;  // 15 fractional bits
  int32_t step = 0;       // samples per mixed frame, 15 fractional bits
  int32_t portaspeed = 0;
  int32_t phase = 0;  // vibrato and tremolo
  int32_t plrow = 0;  // pattern-loop row
  int32_t fxcount = 0;
  int32_t instrument = 0;  // being played
  int32_t assigned = 0;
  int32_t id = 0;
  int32_t vibspeed = 0;
  int32_t vibdepth = 0;
  int32_t tremspeed = 0;
  int32_t tremdepth = 0;
  int32_t tremadd = 0;
  int32_t vibadd = 0;
  int32_t arpadd = 0;
};

struct TModModule {
  int32_t numchannels = 0;
  std::string songname;
  int32_t songlength = 0;
  int32_t restart = 0;
  uint8_t sequence[128] = {};
  std::vector<uint8_t> patterns;
  int32_t c2rate = 8287;
  int32_t gain = 2;
  TInstrument instruments[MOD_INSTRUMENTS];
  int32_t samplerate = 48000;
  bool interpolation = false;
  // Sequencer.
  int32_t pattern = 0;
  int32_t breakpattern = -1;
  int32_t row = 0;
  int32_t nextrow = 0;
  int32_t tick = 0;
  int32_t speed = 6;
  int32_t tempo = 125;
  int32_t plcount = -1;
  int32_t plchannel = -1;
  TModChannel channels[MOD_MAXCHANNELS];
  int16_t rampbuf[MOD_RAMPFRAMES * 2] = {};
  std::vector<int32_t> sums;  // the resampler's stereo sums
};

// Music volume 0..15 to output gain (15: 65535, samples untouched).
int32_t MOD_VolumeGain(int32_t volume);

// The channel count of the tag at bytes 1080-1083; 0 for no module.
int32_t MOD_CalculateNumChannels(const uint8_t* data, int32_t highindex);
// The whole module's byte count from its header, -1 for no module.
int32_t MOD_FileLength(const uint8_t* data, int32_t highindex);
// 0, -1 (not a module) or -2 (rate outside 8000..128000).
int32_t MOD_Initialise(TModModule& m, const uint8_t* data, int32_t highindex, int32_t samplerate,
                       bool interpolation);
bool MOD_SetSampleRate(TModModule& m, int32_t rate);
void MOD_SetPosition(TModModule& m, int32_t position);
// Frames of one tick at the current tempo.
int32_t MOD_TickFrames(const TModModule& m);
// Frames until the song first ends, from its start; the sequencer is left at
// the start again.
int64_t MOD_SongDuration(TModModule& m);

// Sequencer; each returns true when the song has come back to an earlier
// position.
bool MOD_SequenceTick(TModModule& m);
bool MOD_SequenceRow(TModModule& m);
void MOD_ChannelRow(TModModule& m, TModChannel& c);
void MOD_ChannelTick(TModModule& m, TModChannel& c);
void MOD_Trigger(TModModule& m, TModChannel& c);
void MOD_UpdateFrequency(const TModModule& m, TModChannel& c);

// Mixes one tick into buffer (resized to hold it and the ramp that follows)
// and returns its frames.
int32_t MOD_GetAudio(TModModule& m, std::vector<int16_t>& buffer);
void MOD_Resample(const TModModule& m, const TModChannel& c, int32_t* sums, int32_t count);
void MOD_UpdateSampleIndex(const TModModule& m, TModChannel& c, int32_t count);
// Halves the rate of the sums into count 16-bit frames, clipped.
void MOD_Downsample(const int32_t* sums, int16_t* out, int32_t count);
void MOD_VolumeRamp(TModModule& m, int16_t* buffer, int32_t frames);
