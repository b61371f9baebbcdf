// libs3m: notes, periods and the effect commands of a row and of each tick.
#include <algorithm>
#include <cmath>

#include "sound/i_libs3m.h"

namespace {

// Periods of the twelve semitones in octave 0. Each octave up halves them by a right shift, so
// 1712 is 107 in octave 4.
constexpr double PERIODS[12] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907};
constexpr double CLOCK = 14317056;
// Divided by the instrument's C2 rate, this scales the table value: at a rate of 8363 the factor
// is exactly 16.
constexpr double NOTESCALE = 133808;

// The numbers are the effect letters counted from A = 1, so D is 4 and V is 22.
enum : uint8_t {
  COMMAND_SPEED = 1,
  COMMAND_BREAK = 3,
  COMMAND_VOLUMESLIDE = 4,
  COMMAND_PORTADOWN = 5,
  COMMAND_PORTAUP = 6,
  COMMAND_TONEPORTA = 7,
  COMMAND_VIBRATO = 8,
  COMMAND_OFFSET = 15,
  COMMAND_GLOBALVOLUME = 22,
};

// Volumes stay within 0 to 64, whatever a slide or retrigger adds.
int16_t LimitVolume(int32_t volume) { return static_cast<int16_t>(std::clamp(volume, 0, 64)); }

void ClearEffects(s3mchannel_t* channel) {
  channel->tickcommand = S3M_NONE;
  channel->tickinfo = 0;
  // Vibrato leaves the period swung away from the note, so it is put back while the flag still
  // tells that vibrato was on.
  if (channel->vibrato) channel->period = channel->targetperiod;
  channel->volumeslide = channel->portamento = channel->toneportamento = channel->vibrato = false;
  channel->volumeslideamount = 0;
  channel->slide = 0;
  channel->vibratospeed = channel->vibratodepth = channel->vibratoposition = 0;
  channel->retrigger = 0;
}

// Only the volume slide flag may stay on.
void OnlyVolumeSlide(s3mchannel_t* channel, bool on) {
  channel->volumeslide = on;
  channel->portamento = channel->toneportamento = channel->vibrato = false;
}

// x0 slides up by x and 0y (or any other xy) down by y on every tick, the
// first included; xF adds x and Fy subtracts y once on the row.
void VolumeSlide(s3mchannel_t* channel, uint8_t info) {
  const int32_t hi = info >> 4;
  const int32_t lo = info & 15;
  if (info == 0) {
    ClearEffects(channel);
  } else if (hi == 15) {
    OnlyVolumeSlide(channel, false);
    channel->volume = LimitVolume(channel->volume - lo);
  } else if (lo == 15) {
    OnlyVolumeSlide(channel, false);
    channel->volume = LimitVolume(channel->volume + hi);
  } else {
    OnlyVolumeSlide(channel, true);
    channel->volumeslideamount = static_cast<int8_t>(lo == 0 ? hi : -lo);
  }
}

// Down (sign 1) or up (sign -1): the fine forms move once on the row, the
// regular one on every tick.
void Portamento(s3mchannel_t* channel, uint8_t info, double sign) {
  const int32_t lo = info & 15;
  if (info >= 0xF0) {
    channel->slide = sign * lo * 5;
  } else if (info >= 0xE0) {
    channel->slide = sign * lo;
  } else if (info != 0) {
    channel->slide = sign * info * 3.33;
    channel->portamento = true;
    channel->volumeslide = channel->toneportamento = channel->vibrato = false;
  }
  // With the flag set, s3m_tick_effects adds the slide; otherwise it is added here, once for the
  // row.
  if (!channel->portamento) channel->period += channel->slide;
}

// Glides from the previous note to the current one, so the row's note has to be set before this
// runs. From period 1712 to 1524 with info 16 the slide is -38.4 a tick, and the fifth tick
// arrives. An info of 0 leaves the running slide alone.
void TonePortamento(s3mchannel_t* channel, uint8_t info) {
  if (info != 0) {
    // A slide of 0 means no glide is under way. The note has already put the period on its target,
    // so the glide must go back to the old note's period to start.
    if (channel->slide == 0) channel->period = channel->previousperiod;
    if (channel->targetperiod < channel->period) {
      channel->slide = -info * 2.4;
    } else if (channel->targetperiod > channel->period) {
      channel->slide = info * 2.4;
    } else {
      channel->slide = 0;
    }
  }
  channel->toneportamento = true;
  channel->volumeslide = channel->portamento = channel->vibrato = false;
}

// The high digit is the speed and the low digit the depth; each new setting restarts the wave at
// position 0. An info of 0 changes nothing, so a running vibrato goes on.
void Vibrato(s3mchannel_t* channel, uint8_t info) {
  if (info == 0) return;
  channel->vibratospeed = info >> 4;
  channel->vibratodepth = info & 15;
  channel->vibratoposition = 0;
  channel->toneportamento = channel->vibrato = true;
  channel->volumeslide = channel->portamento = false;
}

// `change` is the high digit of the retrigger info; 0 and 8 leave the volume alone. The result may
// leave the valid range, as 40 doubled to 80 does, and the caller limits it to 64.
int32_t Retriggered(int32_t volume, int32_t change) {
  switch (change) {
    case 1: return volume - 1;
    case 2: return volume - 2;
    case 3: return volume - 4;
    case 4: return volume - 8;
    case 5: return volume - 16;
    case 6: return volume * 2 / 3;
    case 7: return volume / 2;
    case 9: return volume + 1;
    case 10: return volume + 2;
    case 11: return volume + 4;
    case 12: return volume + 8;
    case 13: return volume + 16;
    case 14: return volume * 3 / 2;
    case 15: return volume * 2;
    default: return volume;
  }
}

}  // namespace

void s3m_note_on(s3mplayer_t* player, s3mchannel_t* channel, uint8_t instrument, uint8_t note) {
  // The low digit is the semitone, 0 to 11. Anything above, S3M_NONE included, is no pitch, and
  // the channel goes on unchanged.
  if ((note & 15) > 11) return;
  // Instruments count from 1 in the row; 0 falls back to the first one.
  const int32_t index = instrument == 0 ? 0 : instrument - 1;
  const uint16_t count = static_cast<uint16_t>(player->header[34] | (player->header[35] << 8));
  // An instrument whose header lies outside the module is missing.
  if (index >= count || !player->instruments[index]) return;
  channel->previousnote = channel->note;
  channel->note = note;
  channel->instrumentindex = static_cast<uint8_t>(index);
  channel->instrument = player->instruments[index];
  channel->sampledata = player->samples[index];
  channel->volume = channel->instrument[28];
  channel->position = 0;
  // Must follow the instrument assignment, because the period depends on that instrument's C2
  // rate.
  s3m_note_period(player, channel, note);
}

void s3m_note_period(s3mplayer_t* player, s3mchannel_t* channel, uint8_t note) {
  const int32_t octave = std::min(note >> 4, 7);
  const int32_t semitone = std::min(note & 15, 11);
  const uint32_t rate = s3m_instrument_field(channel->instrument, 32);
  // Saved before the target is overwritten: this is where a tone portamento on the same row
  // starts.
  channel->previousperiod = channel->targetperiod;
  channel->silenced = rate == 0;
  // In octave 4, semitone 0 at a rate of 8363 gives 107 * 16 = 1712. A rate of 0 would divide by
  // zero, so it silences the channel instead.
  channel->targetperiod = rate == 0 ? 0 : (static_cast<int32_t>(PERIODS[semitone]) >> octave) * NOTESCALE / rate;
  channel->period = channel->targetperiod;
  s3m_update_step(player, channel);
}

void s3m_update_step(s3mplayer_t* player, s3mchannel_t* channel) {
  if (channel->period <= 0) channel->silenced = true;
  // The step is how far to move through the sample per output frame: period 1712 at 44100 Hz gives
  // about 0.19. Silence is tested first, as the period may then be 0.
  channel->step = channel->silenced ? 0 : CLOCK / channel->period / player->rate;
}

void s3m_row_effect(s3mplayer_t* player, s3mchannel_t* channel, uint8_t command, uint8_t info) {
  switch (command) {
    case COMMAND_SPEED:
      s3m_set_speed(player, info);
      break;
    case COMMAND_BREAK:
      // Rows run from 0 to 63, so 64 marks the pattern as finished; breakrow holds the row to
      // enter next, limited to 63.
      player->row = 64;
      player->breakrow = std::min<uint8_t>(info, 63);
      break;
    case COMMAND_VOLUMESLIDE:
      VolumeSlide(channel, info);
      break;
    case COMMAND_PORTADOWN:
      Portamento(channel, info, 1);
      break;
    case COMMAND_PORTAUP:
      Portamento(channel, info, -1);
      break;
    case COMMAND_TONEPORTA:
      TonePortamento(channel, info);
      break;
    case COMMAND_VIBRATO:
      Vibrato(channel, info);
      break;
    case COMMAND_OFFSET:
      // Offsets count in blocks of 256, so info 16 starts at 4096. One at or past the length in
      // the instrument header is ignored and the position stays.
      if (channel->instrument && info * 256u < s3m_instrument_field(channel->instrument, 16))
        channel->position = info * 256;
      break;
    case S3M_RETRIGGER:
      channel->tickcommand = S3M_RETRIGGER;
      channel->tickinfo = info;
      channel->retrigger = info & 15;
      break;
    case COMMAND_GLOBALVOLUME:
      s3m_set_global_volume(player, info);
      break;
    default:
      ClearEffects(channel);
      break;
  }
  // Several commands change the period, and the step must match it before the next frame is mixed.
  s3m_update_step(player, channel);
}

void s3m_tick_effects(s3mplayer_t* player, s3mchannel_t* channel) {
  if (channel->volumeslide) channel->volume = LimitVolume(channel->volume + channel->volumeslideamount);
  if (channel->portamento) channel->period += channel->slide;
  if (channel->toneportamento) {
    channel->period += channel->slide;
    // The sign of the slide tells which side the target is approached from; an overshoot is set
    // back to the target and the slide ends.
    const bool reached = (channel->slide > 0 && channel->period >= channel->targetperiod) ||
                         (channel->slide < 0 && channel->period <= channel->targetperiod);
    if (reached) {
      channel->period = channel->targetperiod;
      channel->slide = 0;
    }
  }
  // Runs after the slides and sets the period anew from the target, so swings don't add up from
  // tick to tick. The mask with 63 keeps the position inside the 64-entry sine table.
  if (channel->vibrato) {
    const auto swing = static_cast<int16_t>(player->sine[channel->vibratoposition] * channel->vibratodepth);
    channel->vibratoposition = (channel->vibratoposition + channel->vibratospeed) & 63;
    channel->period = channel->targetperiod + swing / 16;
  }
  // The counter goes down on retrigger ticks alone, because the command is tested first. With a
  // low digit of 3 the sample restarts on every third tick, its volume changed by the high digit.
  if (channel->tickcommand == S3M_RETRIGGER && --channel->retrigger == 0) {
    channel->retrigger = channel->tickinfo & 15;
    channel->volume = LimitVolume(Retriggered(channel->volume, channel->tickinfo >> 4));
    channel->position = 0;
  }
  s3m_update_step(player, channel);
}
