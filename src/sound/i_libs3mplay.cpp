// libs3m: stepping through orders, rows and ticks, and mixing the frames.
#include <algorithm>
#include <cmath>

#include "sound/i_libs3m.h"

namespace {

// What s3m_render plays.
s3mplayer_t* current = nullptr;

uint16_t HeaderWord(const s3mplayer_t* player, int32_t offset) {
  return static_cast<uint16_t>(player->header[offset] | (player->header[offset + 1] << 8));
}

uint8_t ChannelSetting(const s3mplayer_t* player, int32_t channel) { return player->header[64 + channel]; }

// Settings 0 to 15 are heard; a channel with another setting gets neither notes nor effects and is
// not mixed.
bool Processed(const s3mplayer_t* player, int32_t channel) { return ChannelSetting(player, channel) < 16; }

// The pattern number of an order; an order outside the module ends the song.
uint8_t OrderPattern(const s3mplayer_t* player, int32_t order) {
  return S3M_HEADERSIZE + order < player->size ? player->orders[order] : S3M_NONE;
}

// A missing pattern reads as 64 empty rows.
void EnterPattern(s3mplayer_t* player, uint8_t pattern) {
  player->pattern = pattern;
  const uint8_t* data = player->patterns[pattern];
  const uint8_t* end = player->data + player->size;
  // The first two bytes of a pattern are skipped, as the rows start after them. With the cursor at
  // the module's end, NextByte gives 0 and each row unpacks as empty.
  player->cursor = data && end - data > 2 ? data + 2 : end;
}

// The next byte of the pattern; past the module's end every byte is 0.
uint8_t NextByte(s3mplayer_t* player) {
  if (player->cursor >= player->data + player->size) return 0;
  return *player->cursor++;
}

}  // namespace

// Does nothing while the player is playing; after s3m_stop it begins again at the first order. The
// tempo and speed setters ignore 0, so a zero in the header leaves the earlier value.
void s3m_start(s3mplayer_t* player) {
  if (!player || player->playing) return;
  current = player;
  s3m_set_tempo(player, player->header[50]);
  s3m_set_speed(player, player->header[49]);
  s3m_set_global_volume(player, player->header[48]);
  s3m_set_master_volume(player, player->header[51]);
  // The setters above have just loaded both countdowns. Clearing them afterwards makes the first
  // rendered frame run a tick and read row 0 at once.
  player->tickcountdown = 0;
  player->framesleft = 0;
  player->order = 0;
  player->row = 0;
  player->breakrow = 0;
  for (s3mchannel_t& channel : player->channels) s3m_channel_reset(&channel);
  const uint8_t first = OrderPattern(player, 0);
  // The pattern number must be below the pattern count before EnterPattern uses it as an index.
  // Otherwise the song stays stopped.
  if (HeaderWord(player, 32) > 0 && first < HeaderWord(player, 36)) {
    EnterPattern(player, first);
    player->playing = true;
  }
}

void s3m_stop(s3mplayer_t* player) { player->playing = false; }

// A frame is four bytes, a 16-bit left and right sample. A call that begins with nothing playing
// writes zeros.
void s3m_render(int16_t* buffer, int32_t bytes) {
  int16_t left = 0;
  int16_t right = 0;
  for (int32_t frame = 0; frame < bytes / 4; frame++) {
    if (current && current->playing) {
      // The tick runs before the mix, so its changes are heard in the same frame. With 882 frames
      // a tick the counter restarts at 881 and reaches 0 again 882 frames later.
      if (current->framesleft-- == 0) {
        s3m_tick(current);
        // A module without a tempo ticks on every frame.
        current->framesleft = std::max(current->framespertick - 1, 0);
      }
      s3m_mix_frame(current, &left, &right);
    }
    buffer[2 * frame] = left;
    buffer[2 * frame + 1] = right;
  }
}

void s3m_tick(s3mplayer_t* player) {
  if (player->tickcountdown-- == 0) {
    // Reloaded before the row is played, so that a speed set during the row is not overwritten. A
    // speed still at 0 wraps to 255, which puts rows 256 ticks apart.
    player->tickcountdown = static_cast<uint8_t>(player->speed - 1);
    s3m_row(player);
  }
  // Runs on each tick, including the one that has just read a row.
  for (int32_t i = 0; i < S3M_CHANNELS; i++)
    if (Processed(player, i)) s3m_tick_effects(player, &player->channels[i]);
}

void s3m_unpack_row(s3mplayer_t* player, s3mentry_t* entries) {
  // Fields the row does not mention stay S3M_NONE, which s3m_row takes as no change.
  std::fill_n(reinterpret_cast<uint8_t*>(entries), sizeof(s3mentry_t) * S3M_CHANNELS, S3M_NONE);
  // A zero byte ends the row. The low five bits pick the channel and the high three say what
  // follows: 0xA2 is channel 2 with note, instrument, command and info, but no volume.
  for (uint8_t b = NextByte(player); b != 0; b = NextByte(player)) {
    s3mentry_t& entry = entries[b & 31];
    entry.channel = b & 31;
    if (b & 32) {
      entry.note = NextByte(player);
      entry.instrument = NextByte(player);
    }
    if (b & 64) entry.volume = NextByte(player);
    if (b & 128) {
      entry.command = NextByte(player);
      entry.info = NextByte(player);
    }
  }
}

// Packed rows differ in length, so the cursor can only reach a later row by unpacking those before
// it.
void s3m_skip_rows(s3mplayer_t* player, int32_t count) {
  s3mentry_t discarded[S3M_CHANNELS];
  for (int32_t i = 0; i < count; i++) s3m_unpack_row(player, discarded);
}

void s3m_row(s3mplayer_t* player) {
  s3mentry_t entries[S3M_CHANNELS];
  s3m_unpack_row(player, entries);
  for (int32_t i = 0; i < S3M_CHANNELS; i++) {
    if (!Processed(player, i)) continue;
    const s3mentry_t& entry = entries[i];
    s3mchannel_t* channel = &player->channels[i];
    // The note goes first, so that a volume in the same row has the last word over it; the effect
    // comes after both.
    if (entry.note != S3M_NONE) s3m_note_on(player, channel, entry.instrument, entry.note);
    if (entry.volume != S3M_NONE) channel->volume = std::min<int16_t>(entry.volume, 64);
    s3m_row_effect(player, channel, entry.command, entry.info);
  }
  if (++player->row < 64) return;
  player->row = 0;
  player->order++;
  const uint8_t pattern = OrderPattern(player, player->order);
  // Also the end at the order markers 254 and 255.
  if (player->order >= HeaderWord(player, 32) || pattern >= HeaderWord(player, 36)) {
    player->playing = false;
    return;
  }
  EnterPattern(player, pattern);
  // The rows before the break are read and dropped to keep cursor and row number together:
  // breakrow 16 discards 16 rows and goes on at row 16. Clearing it makes the break count once.
  if (player->breakrow != 0) {
    s3m_skip_rows(player, player->breakrow);
    player->row = player->breakrow;
    player->breakrow = 0;
  }
}

int16_t s3m_channel_sample(s3mplayer_t*, s3mchannel_t* channel) {
  const uint8_t* instrument = channel->instrument;
  if (!instrument || !channel->sampledata || channel->silenced) return 0;
  const double index = std::trunc(channel->position + 0.5);
  // Past the sample's end the position no longer advances, so the channel stays silent until
  // something else moves it.
  if (index < 0 || index >= s3m_instrument_field(instrument, 16)) return 0;
  const int32_t s = channel->sampledata[static_cast<int64_t>(index)];
  channel->position += channel->step;
  const bool loops = (instrument[31] & 1) != 0;
  // The loop end is exclusive. With a loop from 100 to 200, position 199.2 and step 0.5 give
  // 199.7, which rounds to 200 and goes back to 100.
  if (loops && std::trunc(channel->position + 0.5) >= s3m_instrument_field(instrument, 24))
    channel->position = s3m_instrument_field(instrument, 20);
  // Samples are unsigned bytes around 128. The extreme, -128 * 64 = -8192, fits in 16 bits.
  return static_cast<int16_t>((s - 128) * channel->volume);
}

void s3m_mix_frame(s3mplayer_t* player, int16_t* left, int16_t* right) {
  double sums[2] = {0, 0};
  for (int32_t i = 0; i < S3M_CHANNELS; i++) {
    const uint8_t setting = ChannelSetting(player, i);
    // Settings 0 to 7 go to the left sum and 8 to 15 to the right.
    if (setting < 16) sums[setting / 8] += s3m_channel_sample(player, &player->channels[i]);
  }
  // Global volume 64 with master volume 48 gives 0.75. The factor can come close to 2, and
  // channels add up, hence the clamp below.
  const double factor = player->globalvolume * player->mastervolume / 4096.0;
  *left = static_cast<int16_t>(std::clamp(std::trunc(sums[0] * factor), -32768.0, 32767.0));
  *right = static_cast<int16_t>(std::clamp(std::trunc(sums[1] * factor), -32768.0, 32767.0));
}
