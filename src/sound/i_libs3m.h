// libs3m: a small S3M replayer in plain functions over a player record. It
// reads the module in place (and writes three header fields), steps through
// orders, rows and ticks, carries out a subset of the effect commands with
// floating-point periods and mixes up to 32 channels, each on the left or the
// right side, to 16-bit stereo. Every read stays inside the module: what
// lies outside is missing.
#pragma once

#include <cstdint>

constexpr int32_t S3M_CHANNELS = 32;
constexpr int32_t S3M_MAXINSTRUMENTS = 128;
constexpr int32_t S3M_MAXPATTERNS = 128;
constexpr int32_t S3M_HEADERSIZE = 96;
constexpr int32_t S3M_INSTRUMENTSIZE = 80;
constexpr uint8_t S3M_NONE = 255;
constexpr uint8_t S3M_RETRIGGER = 17;

struct s3mchannel_t {
  uint8_t note;
  uint8_t previousnote;
  uint8_t instrumentindex;
  const uint8_t* instrument;
  const uint8_t* sampledata;
  int16_t volume;
  double position;
  double period;
  double targetperiod;
  double previousperiod;
  double step;
  uint8_t retrigger;
  bool volumeslide;
  bool portamento;
  bool toneportamento;
  bool vibrato;
  int8_t volumeslideamount;
  double slide;
  uint8_t vibratospeed;
  uint8_t vibratodepth;
  uint8_t vibratoposition;
  uint8_t tickcommand;
  uint8_t tickinfo;
  // A period at or below 0, or a C2 rate of 0: no sound until the next note.
  bool silenced;
};

struct s3mplayer_t {
  uint8_t* data;
  int32_t size;
  int32_t rate;
  int16_t sine[64];
  uint8_t* header;
  const uint8_t* instruments[S3M_MAXINSTRUMENTS];
  const uint8_t* samples[S3M_MAXINSTRUMENTS];
  const uint8_t* patterns[S3M_MAXPATTERNS];
  const uint8_t* orders;
  uint8_t tempo;
  uint8_t speed;
  uint8_t globalvolume;
  uint8_t mastervolume;
  bool playing;
  int32_t framesleft;
  int32_t framespertick;
  uint8_t tickcountdown;
  uint8_t pattern;
  uint8_t row;
  uint8_t breakrow;
  uint8_t order;
  const uint8_t* cursor;
  s3mchannel_t channels[S3M_CHANNELS];
};

// One row's entry for a channel; 255 where the row names nothing.
struct s3mentry_t {
  uint8_t channel;
  uint8_t note;
  uint8_t instrument;
  uint8_t volume;
  uint8_t command;
  uint8_t info;
};

int32_t s3m_init(s3mplayer_t* player, int32_t rate);
int32_t s3m_load(s3mplayer_t* player, uint8_t* data, int32_t size);
void s3m_start(s3mplayer_t* player);
void s3m_stop(s3mplayer_t* player);
// Renders byte count / 4 stereo frames of the player most recently started.
void s3m_render(int16_t* buffer, int32_t bytes);

void s3m_read_instruments(s3mplayer_t* player);
void s3m_read_samples(s3mplayer_t* player);
void s3m_read_patterns(s3mplayer_t* player);
void s3m_set_tempo(s3mplayer_t* player, uint8_t tempo);
void s3m_set_speed(s3mplayer_t* player, uint8_t speed);
void s3m_set_global_volume(s3mplayer_t* player, uint8_t volume);
void s3m_set_master_volume(s3mplayer_t* player, uint8_t volume);
void s3m_tick(s3mplayer_t* player);
void s3m_row(s3mplayer_t* player);
void s3m_unpack_row(s3mplayer_t* player, s3mentry_t* entries);
void s3m_skip_rows(s3mplayer_t* player, int32_t count);
void s3m_note_on(s3mplayer_t* player, s3mchannel_t* channel, uint8_t instrument, uint8_t note);
void s3m_note_period(s3mplayer_t* player, s3mchannel_t* channel, uint8_t note);
void s3m_update_step(s3mplayer_t* player, s3mchannel_t* channel);
void s3m_row_effect(s3mplayer_t* player, s3mchannel_t* channel, uint8_t command, uint8_t info);
void s3m_tick_effects(s3mplayer_t* player, s3mchannel_t* channel);
void s3m_mix_frame(s3mplayer_t* player, int16_t* left, int16_t* right);
int16_t s3m_channel_sample(s3mplayer_t* player, s3mchannel_t* channel);
void s3m_channel_reset(s3mchannel_t* channel);

// The instrument header's 32-bit field at offset (little-endian).
uint32_t s3m_instrument_field(const uint8_t* instrument, int32_t offset);
