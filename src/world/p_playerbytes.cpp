/*
 * Converts a player record to and from a fixed run of bytes. WalkRecord lists the fields in stored
 * order and is instantiated with either TRecordWriter or TRecordReader, whose methods match name
 * for name; the order and width of its calls are the format. Writing checks the total length at
 * the end, and reading afterwards repairs a few values that must stay in range. Map objects have
 * to exist before a record is read, since object links are looked up by key.
 */
#include "world/p_playerbytes.h"

#include <algorithm>
#include <cstring>

#include "Base/d_ticcmdbytes.h"
#include "Base/i_error.h"
#include "resources/m_lebytes.h"
#include "world/info.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_playermove.h"

namespace {

// Text is stored as a length byte and this many characters; 255 is also the most that byte can
// hold.
constexpr int32_t MESSAGE_CHARS = PLAYER_MESSAGE_SIZE - 1;
constexpr int32_t NAME_CHARS = PLAYER_NAME_SIZE - 1;

// One walk over the record serves both directions: the writer copies the
// fields out, the reader copies them in, so the two can never disagree.
class TRecordWriter {
 public:
  explicit TRecordWriter(uint8_t* out) : out_(out) {}
  void Int(int32_t& v) { PutLE32(Next(4), v); }
  void Uint(uint32_t& v) { PutLE32(Next(4), static_cast<int32_t>(v)); }
  template <class T>
  void Byte(T& v) {
    *Next(1) = static_cast<uint8_t>(v);
  }
  void Raw(uint8_t* bytes, int32_t count) { std::memcpy(Next(count), bytes, count); }
  // Skipped fields are written as 0 here, while the reader steps over the bytes and leaves the
  // field alone.
  void Zero(int32_t count) { std::memset(Next(count), 0, count); }
  void Text(char* text, int32_t chars) {
    const int32_t length = static_cast<int32_t>(strnlen(text, chars));
    uint8_t* p = Next(1 + chars);
    p[0] = static_cast<uint8_t>(length);
    // Padding is cleared so leftovers behind the terminator do not reach the record: a name abc
    // gives 3, the letters and 13 zeros.
    std::memset(p + 1, 0, chars);
    std::memcpy(p + 1, text, length);
  }
  // Null and the table's first state both give 0 and come back as null.
  void State(state_t*& state) { PutLE32(Next(4), state ? static_cast<int32_t>(state - states) : 0); }
  void Mobj(mobj_t*& mo) { PutLE32(Next(4), mo ? static_cast<int32_t>(mo->key) : 0); }
  void Cmd(ticcmd_t& cmd) { D_WriteTiccmd(cmd, Next(TICCMDBYTES)); }
  int32_t Position() const { return pos_; }

 private:
  // The position is all that tells where a field lies, so a width wrong by one shifts every field
  // after it.
  uint8_t* Next(int32_t count) {
    uint8_t* p = out_ + pos_;
    pos_ += count;
    return p;
  }
  uint8_t* out_;
  int32_t pos_ = 0;
};

class TRecordReader {
 public:
  explicit TRecordReader(const uint8_t* in) : in_(in) {}
  void Int(int32_t& v) { v = GetLE32(Next(4)); }
  void Uint(uint32_t& v) { v = static_cast<uint32_t>(GetLE32(Next(4))); }
  template <class T>
  void Byte(T& v) {
    v = static_cast<T>(*Next(1));
  }
  void Raw(uint8_t* bytes, int32_t count) { std::memcpy(bytes, Next(count), count); }
  void Zero(int32_t count) { Next(count); }
  void Text(char* text, int32_t chars) {
    const uint8_t* p = Next(1 + chars);
    int32_t length = p[0];
    // A length byte cannot exceed the 255 of a message, so only names can be cut: 20 becomes 16.
    if (length > chars) {
      I_Warning("P_ReadPlayerRecord(): Text of %d characters cut to %d\r\n", length, chars);
      length = chars;
    }
    std::memset(text, 0, chars + 1);
    std::memcpy(text, p + 1, length);
  }
  void State(state_t*& state) {
    const int32_t n = GetLE32(Next(4));
    state = nullptr;
    if (n == 0) return;
    // Read as signed, so a value with the top bit set fails the first test.
    if (n < 0 || n >= numstates) {
      I_Warning("P_ReadPlayerRecord(): Weapon layer state %d outside the state table\r\n", n);
      return;
    }
    state = &states[n];
  }
  void Mobj(mobj_t*& mo) {
    const uint32_t key = static_cast<uint32_t>(GetLE32(Next(4)));
    mo = key ? P_FindMobjFromKey(key) : nullptr;
    if (key && !mo) I_Warning("P_ReadPlayerRecord(): No map object has the key %u\r\n", key);
  }
  void Cmd(ticcmd_t& cmd) { cmd = D_ReadTiccmd(Next(TICCMDBYTES)); }
  int32_t Position() const { return pos_; }

 private:
  const uint8_t* Next(int32_t count) {
    const uint8_t* p = in_ + pos_;
    pos_ += count;
    return p;
  }
  const uint8_t* in_;
  int32_t pos_ = 0;
};

// The element count comes from the array, so adding a power, upgrade or weapon lengthens the
// record and makes the size check fatal.
template <class IO, class T, size_t N>
void Ints(IO& io, T (&values)[N]) {
  for (T& v : values) io.Int(v);
}

template <class IO>
void Rating(IO& io, missionrating_t& r) {
  io.Int(r.episode);
  io.Int(r.map);
  io.Int(r.objective);
  io.Int(r.kills);
  io.Int(r.time);
  io.Int(r.secrets);
  io.Int(r.flight);
}

template <class IO>
void WalkRecord(IO& io, player_t& p) {
  // No padding lies between fields: these 4 bytes put playerstate at 4 and viewz at 5, as
  // playerrecordoffset_t states. Moving a field means changing those offsets too.
  io.Zero(4);  // own object
  io.Byte(p.playerstate);
  io.Int(p.viewz);
  io.Int(p.hoverbob);
  io.Int(p.viewheight);
  io.Int(p.deltaviewheight);
  io.Int(p.bob);
  io.Int(p.look);
  io.Byte(p.lookcentering);
  // Passes through an unsigned byte: a roll of -1 is stored as 255 and cast back to -1.
  io.Byte(p.roll);
  io.Int(p.oldrollinput);
  io.Byte(p.rollcentering);
  io.Int(p.health);
  io.Int(p.armorpoints);
  io.Int(p.armortype);
  io.Int(p.energy);
  io.Int(p.afterburner);
  io.Byte(p.lowshield);
  io.Uint(p.weaponsides);
  io.Int(p.energyregendelay);
  io.Int(p.lookclimb);
  Ints(io, p.powers);
  io.Raw(p.cards, sizeof p.cards);
  io.Byte(p.backpack);
  Ints(io, p.upgrades);
  io.Int(p.plasmabombs);
  io.Int(p.neutronpowerups);
  io.Int(p.spreaderpowerups);
  io.Int(p.plasmabombdelay);
  io.Byte(p.held136);
  io.Int(p.lastpickuptime);
  Ints(io, p.frags);
  io.Byte(p.readyweapon);
  io.Byte(p.pendingweapon);
  Ints(io, p.weaponowned);
  Ints(io, p.ammo);
  Ints(io, p.maxammo);
  Ints(io, p.weaponvalues);
  io.Int(p.gravitywavecharge);
  io.Int(p.weaponchangedelay);
  io.Byte(p.attackdown);
  io.Byte(p.usedown);
  io.Byte(p.cheats);
  io.Byte(p.secondaryobjective);
  io.Byte(p.radarjammed);
  io.Byte(p.held276);
  io.Int(p.refire);
  io.Int(p.killcount);
  io.Int(p.itemcount);
  io.Int(p.secretcount);
  io.Byte(p.visitedsecret);
  // Takes 1 + 255 bytes, from 294 to 549, which puts the attacker's 4 bytes at 558 after two
  // counters.
  io.Text(p.message, MESSAGE_CHARS);
  io.Int(p.damagecount);
  io.Int(p.bonuscount);
  io.Zero(4);  // attacker
  io.Int(p.extralight);
  io.Int(p.fixedcolormap);
  io.Int(p.energydrain);
  for (pspdef_t& layer : p.psprites) {
    io.State(layer.state);
    io.Int(layer.tics);
    io.Int(layer.sx);
    io.Int(layer.sy);
  }
  io.Byte(p.held606);
  io.Int(p.deathviewx);
  io.Int(p.deathviewy);
  io.Raw(p.setupcounters, sizeof p.setupcounters);
  io.Int(p.lastbreathtime);
  io.Int(p.hurtcount);
  playerflight_t& f = p.flight;
  io.Int(f.startx);
  io.Int(f.starty);
  io.Int(f.startz);
  io.Uint(f.startangle);
  io.Int(f.endx);
  io.Int(f.endy);
  io.Int(f.endz);
  io.Uint(f.endangle);
  io.Int(f.totaltics);
  io.Int(f.tics);
  Ints(io, p.messagetimes);
  io.Text(p.playername, NAME_CHARS);
  // Each rating is 7 values of 4 bytes, so the 27 of them take 756 bytes.
  for (auto& episode : p.missionhistory)
    for (missionrating_t& record : episode) Rating(io, record);
  io.Byte(p.held1496);
  Rating(io, p.missionrating);
  io.Int(p.impactcount);
  io.Int(p.plasmaflash);
  io.Byte(p.plasmadown);
  io.Int(p.impactsoundtimer);
  io.Int(p.floorslidecount);
  io.Mobj(p.locktarget);
  io.Int(p.locktime);
  io.Mobj(p.enginesound);
  io.Mobj(p.messagesound);
  io.Int(p.lasttrigger);
  io.Int(p.facetox);
  io.Int(p.facetoy);
  io.Int(p.facetotics);
  io.Int(p.laddercount);
  io.Int(p.smoothcount);
  io.Int(p.oldviewz);
  io.Int(p.teleportzoom);
  io.Int(p.quaketime);
  io.Int(p.quakestrength);
  io.Cmd(p.cmd);
}

}  // namespace

void P_WritePlayerRecord(const player_t& player, uint8_t* out) {
  // The walk takes its fields by changeable reference, so it runs over a copy.
  player_t copy = player;
  TRecordWriter writer(out);
  WalkRecord(writer, copy);
  if (writer.Position() != PLAYERRECORDBYTES) I_Error("P_WritePlayerRecord(): Record of %d bytes", writer.Position());
}

void P_ReadPlayerRecord(const uint8_t* in, player_t& player) {
  TRecordReader reader(in);
  // Fields the walk does not name, such as viewzoffset, lookhorizontal and enginesoundtics, keep
  // the values they had before the read.
  WalkRecord(reader, player);
  // Values the think indexes tables with.
  if (player.playerstate > PST_REBORN) {
    I_Warning("P_ReadPlayerRecord(): Unknown player state %d\r\n", int32_t{player.playerstate});
    player.playerstate = PST_REBORN;
  }
  // wp_nochange is above NUMWEAPONS and so is refused as a weapon in hand, while the pending
  // weapon may hold it.
  if (player.readyweapon >= NUMWEAPONS) {
    I_Warning("P_ReadPlayerRecord(): Unknown weapon %d in hand\r\n", int32_t{player.readyweapon});
    player.readyweapon = wp_neutroncannons;
  }
  if (player.pendingweapon >= NUMWEAPONS && player.pendingweapon != wp_nochange) {
    I_Warning("P_ReadPlayerRecord(): Unknown pending weapon %d\r\n", int32_t{player.pendingweapon});
    player.pendingweapon = wp_nochange;
  }
  if (player.bob < 0 || player.bob > MAXBOB) {
    I_Warning("P_ReadPlayerRecord(): Bob %d outside 0..%d\r\n", player.bob, MAXBOB);
    player.bob = std::clamp(player.bob, 0, MAXBOB);
  }
}
