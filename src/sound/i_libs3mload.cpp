// libs3m: the record, the module's tables and the song's start.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/platform/i_osfiles.h"
#include "sound/i_libs3m.h"

namespace {

constexpr int32_t INSTRUMENTTYPE_SAMPLE = 1;

// Built byte by byte, low byte first, so neither the machine's byte order nor the alignment of p
// matters.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The 16-bit value at offset, 0 when it lies outside the module.
uint16_t WordAt(const s3mplayer_t* player, int64_t offset) {
  // Both bytes must lie inside: with size 100, offset 98 is read and offset 99 gives 0.
  return offset >= 0 && offset + 2 <= player->size ? Word(player->data + offset) : 0;
}

// Limits a count in the header in place.
uint16_t CutCount(uint8_t* field, uint16_t limit) {
  // The limit goes back into the header, so that later reads of the same field, as in
  // s3m_read_samples, see the cut count.
  if (Word(field) > limit) {
    field[0] = static_cast<uint8_t>(limit & 0xFF);
    field[1] = static_cast<uint8_t>(limit >> 8);
  }
  return Word(field);
}

// The parapointers follow the order list, which takes one byte for each order.
int64_t ParapointersStart(const s3mplayer_t* player) { return S3M_HEADERSIZE + int64_t{Word(player->header + 32)}; }

// The reports go to a console only.
void Report(const char* format, int32_t instrument, int32_t type) {
  if (!I_OSIsTerminal(stdout)) return;
  std::printf(format, instrument, type);
  std::printf("\n");
}

}  // namespace

uint32_t s3m_instrument_field(const uint8_t* instrument, int32_t offset) {
  const uint8_t* p = instrument + offset;
  // The top byte is made unsigned before its shift; as an int it could be shifted into the sign
  // bit.
  return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
}

// Wipes the whole player, so it has to come before s3m_load. The rate is needed by s3m_set_tempo
// later. Returns 0 for a null player.
int32_t s3m_init(s3mplayer_t* player, int32_t rate) {
  if (!player) return 0;
  std::memset(static_cast<void*>(player), 0, sizeof(*player));
  player->rate = rate;
  // The cast cuts toward zero after adding 0.5, so entry 16 is 256 and entry 48 is -255.
  for (int32_t i = 0; i < 64; i++) player->sine[i] = static_cast<int16_t>(std::sin(2 * M_PI * i / 64) * 256 + 0.5);
  return 1;
}

// The player keeps pointers into data and the load writes to it, so the buffer must be writable
// and outlive the playing. Instruments come before samples, which are found through the instrument
// records.
int32_t s3m_load(s3mplayer_t* player, uint8_t* data, int32_t size) {
  player->data = data;
  player->size = size;
  player->header = data;
  data[27] = 0;
  player->orders = data + S3M_HEADERSIZE;
  s3m_read_instruments(player);
  s3m_read_samples(player);
  s3m_read_patterns(player);
  return 0;
}

void s3m_read_instruments(s3mplayer_t* player) {
  const uint16_t count = CutCount(player->header + 34, S3M_MAXINSTRUMENTS);
  const int64_t table = ParapointersStart(player);
  for (int32_t i = 0; i < count; i++) {
    const int64_t offset = int64_t{WordAt(player, table + 2 * i)} * 16;
    // Parapointers count 16-byte steps, and 0 means no instrument. A record that is kept lies
    // wholly inside the module.
    const bool inside = offset > 0 && offset + S3M_INSTRUMENTSIZE <= player->size;
    player->instruments[i] = inside ? player->data + offset : nullptr;
  }
}

void s3m_read_samples(s3mplayer_t* player) {
  const uint16_t count = Word(player->header + 34);
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* instrument = player->instruments[i];
    player->samples[i] = nullptr;
    if (!instrument) continue;
    if (instrument[0] != INSTRUMENTTYPE_SAMPLE) {
      Report("ERROR: no sample data for instrument %d of type %d", i, instrument[0]);
      continue;
    }
    // The sample's parapointer has 24 bits, its high byte stored first: byte 13 = 1 and word 2
    // give 0x10002 * 16 = 0x100020.
    const int64_t offset = ((int64_t{instrument[13]} << 16) | Word(instrument + 14)) * 16;
    const int64_t length = s3m_instrument_field(instrument, 16);
    // The sum is 64 bits wide and cannot wrap. s3m_channel_sample relies on this check when it
    // bounds its index by the length alone.
    if (offset < player->size && offset + length <= player->size) {
      player->samples[i] = player->data + offset;
    } else {
      Report("ERROR: sample pointer out of file for instrument %d of type %d ", i, instrument[0]);
    }
  }
}

void s3m_read_patterns(s3mplayer_t* player) {
  const uint16_t count = CutCount(player->header + 36, S3M_MAXPATTERNS);
  const int64_t table = ParapointersStart(player) + 2 * int64_t{Word(player->header + 34)};
  for (int32_t i = 0; i < count; i++) {
    // Parapointer 0 and a pattern past the end are empty patterns.
    const int64_t offset = int64_t{WordAt(player, table + 2 * i)} * 16;
    player->patterns[i] = offset > 0 && offset < player->size ? player->data + offset : nullptr;
  }
}

void s3m_set_tempo(s3mplayer_t* player, uint8_t tempo) {
  if (tempo == 0) return;
  player->tempo = tempo;
  // Rounded to whole frames: rate 44100 and tempo 125 give 882.
  player->framespertick = static_cast<int32_t>(player->rate * 2.5 / tempo + 0.5);
  player->framesleft = player->framespertick - 1;
}

void s3m_set_speed(s3mplayer_t* player, uint8_t speed) {
  if (speed == 0) return;
  player->speed = speed;
  // Counts the ticks still to pass before the next row: speed 6 leaves 5.
  player->tickcountdown = static_cast<uint8_t>(speed - 1);
}

void s3m_set_global_volume(s3mplayer_t* player, uint8_t volume) { player->globalvolume = volume > 64 ? 64 : volume; }

void s3m_set_master_volume(s3mplayer_t* player, uint8_t volume) { player->mastervolume = volume & 127; }

void s3m_channel_reset(s3mchannel_t* channel) {
  // Everything is cleared first, then the fields whose idle value is not 0 are set.
  std::memset(static_cast<void*>(channel), 0, sizeof(*channel));
  channel->tickcommand = S3M_NONE;
  channel->note = channel->previousnote = channel->instrumentindex = S3M_NONE;
  channel->volume = 64;
  channel->period = channel->targetperiod = channel->previousperiod = 1712;
}
