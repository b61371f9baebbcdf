// The MOD sequencer: rows, ticks and the effect commands.
#include <algorithm>

#include "sound/i_modmodule.h"

namespace {

// Period factors in 1/4096: entry 8 leaves the period alone, lower entries lengthen it and so
// lower the pitch.
constexpr int32_t FINETUNING[16] = {4340, 4308, 4277, 4247, 4216, 4186, 4156, 4126,
                                    4096, 4067, 4037, 4008, 3979, 3951, 3922, 3894};
// Frequency factors in 1/4096, one per semitone; entry 12 is 8192, an octave up.
constexpr int32_t ARPTUNING[16] = {4096, 4340, 4598, 4871, 5161, 5468, 5793, 6137,
                                   6502, 6889, 7298, 7732, 8192, 8679, 9195, 9742};
constexpr int32_t SINETABLE[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                   224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                   212, 197, 180, 161, 141, 120, 97,  74,  49,  24};
// The duration walk gives up here: 128 positions of 64 rows, 512 ticks each.
constexpr int64_t MAXDURATIONTICKS = 128 * 64 * 512;

// Extended commands are stored as 16 plus their number, which frees 14 for the arpeggio. That one
// arrives as command 0 with a parameter and must differ from no command at all.
enum : int32_t {
  FX_PORTAUP = 1,
  FX_PORTADOWN = 2,
  FX_TONEPORTA = 3,
  FX_VIBRATO = 4,
  FX_PORTAVOLSLIDE = 5,
  FX_VIBRATOVOLSLIDE = 6,
  FX_TREMOLO = 7,
  FX_PANNING = 8,
  FX_SAMPLEOFFSET = 9,
  FX_VOLSLIDE = 10,
  FX_POSITIONJUMP = 11,
  FX_SETVOLUME = 12,
  FX_PATTERNBREAK = 13,
  FX_ARPEGGIO = 14,
  FX_SETSPEED = 15,
  FX_FINEPORTAUP = 17,
  FX_FINEPORTADOWN = 18,
  FX_FINETUNE = 21,
  FX_PATTERNLOOP = 22,
  FX_RETRIGGER = 25,
  FX_FINEVOLUP = 26,
  FX_FINEVOLDOWN = 27,
  FX_NOTECUT = 28,
  FX_NOTEDELAY = 29,
  FX_PATTERNDELAY = 30,
};

// The table holds half a wave and bit 5 of the index gives the sign. With speed 4, depth 8 and
// shift 7, phase 4 gives 255 * 8 >> 7 = 15 and phase 12 gives -15.
int32_t Wave(int32_t phase, int32_t speed, int32_t depth, int32_t shift) {
  const int32_t i = phase * speed;
  const int32_t add = (SINETABLE[i & 31] * depth) >> shift;
  return (i & 32) ? -add : add;
}

void Vibrato(TModChannel& c) { c.vibadd = Wave(c.phase, c.vibspeed, c.vibdepth, 7); }
void Tremolo(TModChannel& c) { c.tremadd = Wave(c.phase, c.tremspeed, c.tremdepth, 6); }

void VolumeSlide(TModChannel& c, int32_t p) { c.volume = std::clamp(c.volume + (p >> 4) - (p & 15), 0, 64); }

void TonePortamento(TModChannel& c) {
  if (c.period < c.portaperiod) c.period = std::min(c.period + c.portaspeed, c.portaperiod);
  else if (c.period > c.portaperiod) c.period = std::max(c.period - c.portaspeed, c.portaperiod);
}

// Parameter 0 marks the loop's first row, another value is the number of repeats. With 2, plcount
// goes 2, 1, 0: two jumps back, then plrow moves past this row so that the loop is not entered
// again. The count is shared by the module, so plchannel keeps other channels from using it up. A
// jump already requested on this row wins.
void PatternLoop(TModModule& m, TModChannel& c, int32_t p) {
  if (p == 0) c.plrow = m.row;
  if (c.plrow >= m.row || m.breakpattern >= 0) return;
  if (m.plcount < 0) {
    m.plcount = p;
    m.plchannel = c.id;
  }
  if (m.plchannel != c.id) return;
  if (m.plcount > 0) m.nextrow = c.plrow;
  else c.plrow = m.row + 1;
  m.plcount--;
}

}  // namespace

// At 48000 Hz and tempo 125 this is 960. Tempo is 125 or at least 32, so the divisor is not zero.
int32_t MOD_TickFrames(const TModModule& m) { return m.samplerate * 5 / (m.tempo * 2); }

void MOD_SetPosition(TModModule& m, int32_t position) {
  m.breakpattern = position < m.songlength ? position : 0;
  m.nextrow = 0;
  // One tick left makes the MOD_SequenceTick at the end play the new position's first row at once.
  m.tick = 1;
  m.speed = 6;
  m.tempo = 125;
  m.plcount = -1;
  m.plchannel = -1;
  for (int32_t i = 0; i < MOD_MAXCHANNELS; i++) {
    TModChannel& c = m.channels[i];
    c = TModChannel{};
    c.id = i;
    c.panning = (i % 4 == 1 || i % 4 == 2) ? 204 : 51;
  }
  std::fill(std::begin(m.rampbuf), std::end(m.rampbuf), int16_t{0});
  MOD_SequenceTick(m);
}

bool MOD_SequenceTick(TModModule& m) {
  if (--m.tick <= 0) {
    // Reloaded before the row is read, because the speed and pattern delay commands overwrite it.
    // At speed 6 a row is one MOD_SequenceRow and five rounds of MOD_ChannelTick.
    m.tick = m.speed;
    return MOD_SequenceRow(m);
  }
  for (int32_t i = 0; i < m.numchannels; i++) MOD_ChannelTick(m, m.channels[i]);
  return false;
}

bool MOD_SequenceRow(TModModule& m) {
  bool songend = false;
  // -1 is left behind by row 63 and means the next pattern from its top.
  if (m.nextrow < 0) {
    m.breakpattern = m.pattern + 1;
    m.nextrow = 0;
  }
  if (m.breakpattern >= 0) {
    if (m.breakpattern >= m.songlength) m.breakpattern = m.nextrow = 0;
    // Moving to the same or an earlier position counts as the song's end; MOD_SongDuration stops
    // on it.
    songend = m.breakpattern <= m.pattern;
    m.pattern = m.breakpattern;
    for (int32_t i = 0; i < m.numchannels; i++) m.channels[i].plrow = 0;
    // Cleared before the channels run, since their commands may request the next jump.
    m.breakpattern = -1;
  }
  m.row = m.nextrow;
  m.nextrow = m.row + 1 < MOD_ROWS ? m.row + 1 : -1;
  // Counted in cells: pattern 2, row 3 of 4 channels is cell (128 + 3) * 4 = 524, at byte 2096.
  const size_t first = static_cast<size_t>((m.sequence[m.pattern] * MOD_ROWS + m.row) * m.numchannels);
  for (int32_t i = 0; i < m.numchannels; i++) {
    const uint8_t* b = &m.patterns[(first + static_cast<size_t>(i)) * 4];
    TModNote& note = m.channels[i].note;
    note.key = (b[0] & 15) * 256 + b[1];
    note.instrument = (b[2] >> 4) | (b[0] & 16);
    note.effect = b[2] & 15;
    note.parameter = b[3];
    if (note.effect == 14) {
      // Parameter 0xA3 becomes command 26 with parameter 3.
      note.effect = 16 + (note.parameter >> 4);
      note.parameter &= 15;
    }
    if (note.effect == 0 && note.parameter > 0) note.effect = FX_ARPEGGIO;
    MOD_ChannelRow(m, m.channels[i]);
  }
  return songend;
}

void MOD_Trigger(TModModule& m, TModChannel& c) {
  const TModNote& note = c.note;
  if (note.instrument > 0) {
    c.assigned = note.instrument;
    c.sampleoffset = 0;
    const TInstrument& ins = m.instruments[note.instrument];
    c.finetune = ins.finetune;
    c.volume = ins.volume;
    // An instrument without a note changes volume and finetune at once, but the sample being
    // played only if the new one loops.
    if (ins.looplength > 0 && c.instrument > 0) c.instrument = note.instrument;
  }
  if (note.effect == FX_SAMPLEOFFSET) c.sampleoffset = note.parameter * 256;
  if (note.effect == FX_FINETUNE) c.finetune = note.parameter;
  if (note.key == 0) return;
  const int32_t p = note.key * FINETUNING[c.finetune & 15];
  // Rounds to nearest: period 428 at finetune 9 is 424.97, and bit 11 lifts the 424 to 425.
  c.portaperiod = (p >> 12) + ((p >> 11) & 1);
  // A slide only takes the note as its target; the current sample and period go on.
  if (note.effect == FX_TONEPORTA || note.effect == FX_PORTAVOLSLIDE) return;
  c.instrument = c.assigned;
  c.period = c.portaperiod;
  c.sampleidx = c.sampleoffset;
  c.samplefra = 0;
  c.phase = 0;
}

void MOD_ChannelRow(TModModule& m, TModChannel& c) {
  const int32_t effect = c.note.effect;
  const int32_t p = c.note.parameter;
  const int32_t lo = p & 15;
  // A delay of 0 triggers here, because fxcount is already 1 when MOD_ChannelTick first compares
  // it.
  if (!(effect == FX_NOTEDELAY && p > 0)) MOD_Trigger(m, c);
  c.arpadd = c.vibadd = c.tremadd = c.fxcount = 0;
  switch (effect) {
    case FX_TONEPORTA:
      // A zero parameter keeps the earlier speed, as the vibrato and tremolo settings below do.
      if (p > 0) c.portaspeed = p;
      break;
    case FX_VIBRATO:
      if (p > 15) c.vibspeed = p >> 4;
      if (lo > 0) c.vibdepth = lo;
      Vibrato(c);
      break;
    case FX_VIBRATOVOLSLIDE:
      Vibrato(c);
      break;
    case FX_TREMOLO:
      if (p > 15) c.tremspeed = p >> 4;
      if (lo > 0) c.tremdepth = lo;
      Tremolo(c);
      break;
    case FX_PANNING:
      if (m.numchannels > 4) c.panning = p >= 128 ? 255 : p * 2;
      break;
    case FX_POSITIONJUMP:
      // Jumps and breaks are ignored while a pattern loop is running.
      if (m.plcount < 0) {
        m.breakpattern = p;
        m.nextrow = 0;
      }
      break;
    case FX_SETVOLUME:
      c.volume = std::min(p, 64);
      break;
    case FX_PATTERNBREAK:
      if (m.plcount < 0) {
        // A jump set by an earlier channel keeps its position and the break only picks the row.
        // The digits are read as decimal, so 0x32 means row 32.
        if (m.breakpattern < 0) m.breakpattern = m.pattern + 1;
        m.nextrow = (p >> 4) * 10 + lo;
        if (m.nextrow >= MOD_ROWS) m.nextrow = 0;
      }
      break;
    case FX_SETSPEED:
      if (p >= 32) m.tempo = p;
      else if (p > 0) m.speed = m.tick = p;
      break;
    case FX_FINEPORTAUP:
      c.period = std::max(c.period - p, 0);
      break;
    case FX_FINEPORTADOWN:
      c.period += p;
      break;
    case FX_PATTERNLOOP:
      PatternLoop(m, c, p);
      break;
    case FX_FINEVOLUP:
      c.volume = std::min(c.volume + p, 64);
      break;
    case FX_FINEVOLDOWN:
      c.volume = std::max(c.volume - p, 0);
      break;
    case FX_NOTECUT:
      if (p == 0) c.volume = 0;
      break;
    case FX_PATTERNDELAY:
      // At speed 6 a parameter of 2 holds the row for 18 ticks.
      m.tick = m.speed + m.speed * p;
      break;
    default:
      break;
  }
  MOD_UpdateFrequency(m, c);
}

void MOD_ChannelTick(TModModule& m, TModChannel& c) {
  const int32_t effect = c.note.effect;
  const int32_t p = c.note.parameter;
  // Phase advances whatever the command is; a newly triggered note sets it back to zero.
  c.phase++;
  c.fxcount++;
  switch (effect) {
    case FX_PORTAUP:
      c.period = std::max(c.period - p, 0);
      break;
    case FX_PORTADOWN:
      c.period += p;
      break;
    case FX_TONEPORTA:
      TonePortamento(c);
      break;
    case FX_VIBRATO:
      Vibrato(c);
      break;
    case FX_PORTAVOLSLIDE:
      TonePortamento(c);
      VolumeSlide(c, p);
      break;
    case FX_VIBRATOVOLSLIDE:
      Vibrato(c);
      VolumeSlide(c, p);
      break;
    case FX_TREMOLO:
      Tremolo(c);
      break;
    case FX_VOLSLIDE:
      VolumeSlide(c, p);
      break;
    case FX_ARPEGGIO:
      // Cycles through the base note, the high nibble and the low nibble: 0x47 plays +0, +4, +7
      // semitones.
      if (c.fxcount > 2) c.fxcount = 0;
      c.arpadd = c.fxcount == 0 ? 0 : c.fxcount == 1 ? p >> 4 : p & 15;
      break;
    case FX_RETRIGGER:
      if (c.fxcount >= p) {
        c.fxcount = 0;
        c.sampleidx = c.samplefra = 0;
      }
      break;
    case FX_NOTECUT:
      if (p == c.fxcount) c.volume = 0;
      break;
    case FX_NOTEDELAY:
      if (p == c.fxcount) MOD_Trigger(m, c);
      break;
    default:
      break;
  }
  // Without a command nothing that feeds the step or amplitude has changed.
  if (effect != 0) MOD_UpdateFrequency(m, c);
}

void MOD_UpdateFrequency(const TModModule& m, TModChannel& c) {
  int32_t period = c.period + c.vibadd;
  // Also covers period 0, which would otherwise divide by zero.
  if (period < 14) period = 6848;
  int32_t freq = m.c2rate * 107 / period;
  freq = ((freq * ARPTUNING[c.arpadd & 15]) >> 12) & 0xFFFF;
  // freq is a quarter of the sample's rate, so dividing by half the output rate gives the step at
  // the doubled mixing rate. Period 428 with c2rate 8287 gives 2071 and, at 48000 Hz, a step of
  // 2827, about 0.086 samples.
  c.step = static_cast<int32_t>((int64_t{freq} << MOD_FRACBITS) / (m.samplerate / 2));
  c.amplitude = std::clamp(c.volume + c.tremadd, 0, 64) * m.gain;
}

int64_t MOD_SongDuration(TModModule& m) {
  MOD_SetPosition(m, 0);
  int64_t frames = 0;
  bool songend = false;
  for (int64_t ticks = 0; !songend && ticks < MAXDURATIONTICKS; ticks++) {
    // Counted before stepping, since the tick may change the tempo; MOD_GetAudio mixes and steps
    // in the same order, so the total matches what is played. The tick limit ends the walk for a
    // song that never comes back.
    frames += MOD_TickFrames(m);
    songend = MOD_SequenceTick(m);
  }
  MOD_SetPosition(m, 0);
  return frames;
}
