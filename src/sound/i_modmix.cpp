// The MOD mixer: channels resampled at twice the output rate into 32-bit
// sums, filtered down to 16-bit frames, and a short ramp from the previous
// tick's tail so that note changes do not click.
#include <algorithm>

#include "sound/i_modmodule.h"

namespace {

// The filter makes 64 frames beyond the tick from 128 mixed ones and looks one frame further, so
// fewer than 129 would read past the sums.
constexpr int32_t OVERLAP = 130;  // frames mixed past the tick for the filter and ramp

int16_t Clip16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

// Mixes count frames of the channel; Sample gives the value at a position
// scaled to the factors' products, which Scale brings back.
template <typename Sample>
void ResampleWith(const TInstrument& ins, const TModChannel& c, int32_t* sums, int32_t count, Sample sample) {
  const int64_t loopend = ins.loopstart + ins.looplength;
  const int32_t left = (255 - c.panning) * c.amplitude;
  const int32_t right = c.panning * c.amplitude;
  int64_t idx = c.sampleidx;
  int64_t fra = c.samplefra;
  for (int32_t i = 0; i < count; i++) {
    // Checked before each read, so idx is inside the data when sample runs. The remainder also
    // covers a step or a start offset that passes several loop lengths at once.
    if (idx >= loopend) {
      if (ins.looplength < 2) return;
      idx = (idx - ins.loopstart) % ins.looplength + ins.loopstart;
    }
    sample(idx, fra, left, right, sums + 2 * i);
    fra += c.step;
    idx += fra >> MOD_FRACBITS;
    fra &= MOD_FRACMASK;
  }
}

// Works on a const channel: the position moves only in MOD_UpdateSampleIndex, so the frames mixed
// past the tick are mixed again as the start of the next one.
void MOD_Resample(const TModModule& m, const TModChannel& c, int32_t* sums, int32_t count) {
  if (c.amplitude == 0) return;
  const TInstrument& ins = m.instruments[c.instrument];
  const int8_t* data = ins.data.data();
  if (m.interpolation) {
    ResampleWith(ins, c, sums, count, [data](int64_t idx, int64_t fra, int32_t left, int32_t right, int32_t* out) {
      const int32_t s = data[idx];
      // The value is held at 256 times its size: halfway (fra 16384) between 10 and 20 it is 2560
      // + 1280 = 3840, or 15 * 256. Dividing by 65536 below therefore matches the plain path's
      // 256.
      const int32_t v = s * 256 + static_cast<int32_t>(fra * (data[idx + 1] - s) * 256 / 32768);
      out[0] += static_cast<int32_t>(int64_t{left} * v / 65536);
      out[1] += static_cast<int32_t>(int64_t{right} * v / 65536);
    });
    return;
  }
  ResampleWith(ins, c, sums, count, [data](int64_t idx, int64_t, int32_t left, int32_t right, int32_t* out) {
    const int32_t s = data[idx];
    out[0] += left * s / 256;
    out[1] += right * s / 256;
  });
}

void MOD_UpdateSampleIndex(const TModModule& m, TModChannel& c, int32_t count) {
  const TInstrument& ins = m.instruments[c.instrument];
  int64_t fra = c.samplefra + int64_t{c.step} * count;
  int64_t idx = c.sampleidx + (fra >> MOD_FRACBITS);
  c.samplefra = static_cast<int32_t>(fra & MOD_FRACMASK);
  // With a loop at 100 of length 50, index 170 becomes 120. Without one the index is held at the
  // end of the samples, where MOD_Resample returns at once, so a finished note cannot creep on and
  // overflow.
  if (idx > ins.loopstart) {
    if (ins.looplength > 1) idx = (idx - ins.loopstart) % ins.looplength + ins.loopstart;
    else idx = ins.loopstart;
  }
  c.sampleidx = static_cast<int32_t>(idx);
}

// Each output frame weighs three successive mixed frames of its side by 1/4, 1/2 and 1/4, then
// moves on by two: 400, 800, 400 give 600. It needs 2 * count + 1 frames in sums.
void MOD_Downsample(const int32_t* sums, int16_t* out, int32_t count) {
  for (int32_t j = 0; j < count; j++)
    for (int32_t side = 0; side < 2; side++) {
      const int32_t* in = sums + 4 * j + side;
      out[2 * j + side] = Clip16(in[0] / 4 + in[2] / 2 + in[4] / 4);
    }
}

void MOD_VolumeRamp(TModModule& m, int16_t* buffer, int32_t frames) {
  // The step sets how many frames the ramp lasts: 10 at 48000 Hz gives 26 frames, and 4 at 128000
  // Hz gives 64, exactly what rampbuf holds.
  const int32_t step = 524288 / m.samplerate;
  for (int32_t a = 0, i = 0; a < 256; a += step, i++)
    for (int32_t side = 0; side < 2; side++) {
      int16_t& v = buffer[2 * i + side];
      v = static_cast<int16_t>((v * a + m.rampbuf[2 * i + side] * (256 - a)) / 256);
    }
  // Keeps what the current notes would have sounded like after this tick; the next call fades from
  // it into the new ones.
  std::copy(buffer + 2 * frames, buffer + 2 * (frames + MOD_RAMPFRAMES), m.rampbuf);
}

int32_t MOD_GetAudio(TModModule& m, std::vector<int16_t>& buffer) {
  const int32_t frames = MOD_TickFrames(m);
  const int32_t mixed = 2 * frames + OVERLAP;
  m.sums.assign(static_cast<size_t>(mixed) * 2, 0);
  for (int32_t i = 0; i < m.numchannels; i++) {
    MOD_Resample(m, m.channels[i], m.sums.data(), mixed);
    MOD_UpdateSampleIndex(m, m.channels[i], 2 * frames);
  }
  buffer.resize(static_cast<size_t>(frames + MOD_RAMPFRAMES) * 2);
  MOD_Downsample(m.sums.data(), buffer.data(), frames + MOD_RAMPFRAMES);
  MOD_VolumeRamp(m, buffer.data(), frames);
  // Sequencing follows mixing because MOD_SetPosition has already played the first row; stepping
  // first would skip that row's opening tick.
  MOD_SequenceTick(m);
  return frames;
}
