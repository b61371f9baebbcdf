// The states block of an actor: label sequences of state lines, their jumps,
// and the patch text the whole actor becomes.
#include <algorithm>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "Base/sc_tokens.h"
#include "scripting/deh_main.h"
#include "scripting/deh_tables.h"
#include "scripting/sc_actorblock.h"
#include "scripting/sc_sndinfo.h"
#include "scripting/sc_statenames.h"
#include "world/info.h"
#include "world/info_lookup.h"

namespace {

constexpr const char* kStateLimitWarning = "SC_ActordefToDEH(): Object has more than %d states\r\n";

// Gives null while the actor has no states, so statement handlers test it first. The pointer goes
// stale at the next push_back, since the vector may move its storage.
rtl_state_t* LastState(TActorParse& parse) { return parse.states.empty() ? nullptr : &parse.states.back(); }

int32_t Count(const TActorParse& parse) { return static_cast<int32_t>(parse.states.size()); }

// The first label of the standard ones whose bit is set that the goto text
// (blanks removed) names, alone or with "+n" / "-n" after it.
bool ResolveStandardGoto(TActorParse& parse, const std::string& text) {
  // The caller passes upper-case text and makes sure at least one state exists, because the jump
  // is written into states.back(). With SEE at state 4, "SEE + 2" becomes "SEE+2" and the last
  // state goes on to 6.
  const std::string t = RemoveSpaces(text);
  for (int32_t i = 0; i < SC_NUMLABELS; i++) {
    // A label not met yet has no usable index, so it is passed over here. The goto then stays
    // pending and is looked up again once the whole block has been read.
    if (!(parse.info.definedlabels & (1u << i))) continue;
    const std::string_view label = SC_LabelNames[static_cast<size_t>(i)];
    if (t.compare(0, label.size(), label) != 0) continue;
    const std::string rest = t.substr(label.size());
    // What follows the label must be a signed offset, so that a label is not taken for the start
    // of a longer name: for "DEATHX" the rest after DEATH is "X", and the search goes on.
    if (!rest.empty() && rest.front() != '+' && rest.front() != '-') continue;
    rtl_state_t& last = parse.states.back();
    const int64_t next = int64_t{parse.info.states[static_cast<size_t>(i)]} + (rest.empty() ? 0 : TextToInt(rest));
    last.next = static_cast<int32_t>(next);
    // Marks the jump as settled, so that a block which then ends without a terminator does not
    // overwrite next with a stop or a wait.
    last.nextfixed = true;
    return true;
  }
  return false;
}

// Returns whether the sequence goes on after the goto. Before the first state there is nothing to
// attach the jump to, so its text is consumed without effect.
bool ParseGoto(TActorParse& parse) {
  TActordefScriptEngine& sc = parse.sc;
  const int32_t line = sc.Line();
  const std::string text = UpperCaseAscii(SC_StripLineComment(sc.GetStringEOL()));
  if (!parse.states.empty() && !ResolveStandardGoto(parse, text)) {
    rtl_state_t& last = parse.states.back();
    // The text and its line are stored instead of an index, because the label may be defined
    // further down or belong to another class. NextFrameLine resolves it when the patch text is
    // written.
    last.gotopending = true;
    last.gototext = text;
    last.line = line;
  }
  if (sc.AtEnd()) return false;
  return SC_StandardLabelIndex(sc.RawToken()) < 0;
}

// The action and brightness from the words after the duration.
void ReadAction(TActorParse& parse, std::string& action, bool& bright) {
  TActordefScriptEngine& sc = parse.sc;
  action.clear();
  bright = false;
  if (!sc.GetString()) return;
  // A token from the next line means the state line has no action. It is handed back so that the
  // next statement starts with it.
  if (sc.Crossed()) {
    sc.UnGet();
    return;
  }
  const std::string token(sc.RawToken());
  std::string rest = SC_StripLineComment(sc.GetLineRest());
  std::string text;
  if (UpperCaseAscii(token) == "BRIGHT") {
    text = "BRIGHT " + rest;
  } else {
    rest = TrimText(rest);
    // "A_Chase(1, 2)" ends the token at its '('; "A_Chase (1, 2)" keeps it.
    if (!rest.empty() && rest.back() == ')' && rest.front() != '(') rest = '(' + rest;
    // Restores the blank between two words, so that "A_Look" and "BRIGHT" join as "A_Look BRIGHT"
    // and the search for the last blank below can tell them apart.
    if (!rest.empty() && rest.front() != '(') rest = ' ' + rest;
    text = token + rest;
  }
  text = TrimText(text);
  const size_t first = text.find(' ');
  const size_t last = text.rfind(' ');
  if (UpperCaseAscii(text.substr(0, first)) == "BRIGHT") {
    bright = true;
    // A line with BRIGHT alone leaves the action empty, which ParseStateLine turns into A_Null.
    action = first == std::string::npos ? std::string() : text.substr(first + 1);
  } else if (last != std::string::npos && UpperCaseAscii(text.substr(last + 1)) == "BRIGHT") {
    bright = true;
    // Seven characters are the blank and "BRIGHT": "A_Look BRIGHT" has 13, so the first 6 remain.
    action = text.substr(0, text.size() - 7);
  } else {
    action = text;
  }
}

// The sprite and the action of a state line, warned of once for the line
// (not once for each of its frames) and left out of the patch text.
void CheckStateLine(const TActorParse& parse, rtl_state_t& line) {
  const std::string where = SC_ActorPlace(parse, line.line);
  const std::string& sprite = line.sprite;
  // Digits count as a sprite number only in their plain form and below numsprites. "007" reads as
  // 7, whose text is "7", so it is treated as a name and warned of for its three characters.
  const bool number = IsDigitsText(sprite) && IntToText(TextToInt(sprite)) == sprite && TextToInt(sprite) < numsprites;
  if (!number && sprite.size() != 4) {
    I_Warning("Info_GetSpriteNumForName(): Sprite name \"%s\" must have 4 characters%s\r\n", sprite, where);
    line.skipsprite = true;
  }
  // The name ends at the first blank or bracket, so "A_Chase(1, 2)" is looked up as "A_CHASE". An
  // action given as a non-negative number passes without a lookup.
  const std::string name = UpperCaseAscii(LeftOfCharSet(line.action, TCharSet(" (")));
  if (TextToIntDef(name, -1) < 0 && DEH_FindActionRow(name) < 0) {
    I_Warning("DEH_Parse(): Unknown action function = \"%s\"%s\r\n", name, where);
    line.skipaction = true;
  }
}

bool ParseStateLine(TActorParse& parse, std::string token) {
  TActordefScriptEngine& sc = parse.sc;
  rtl_state_t line;
  line.line = sc.Line();
  // A token ending in a colon is a custom label in front of the sprite. For actor "Imp" the label
  // "Spin:" gives the alias "S_IMP_SPIN", and the sprite is read from the next token.
  if (!token.empty() && token.back() == ':') {
    line.label = token.substr(0, token.size() - 1);
    line.alias = "S_" + UpperCaseAscii(parse.info.name) + "_" + UpperCaseAscii(line.label);
    sc.GetString();
    token = sc.RawToken();
  }
  line.sprite = token;
  sc.GetString();
  const std::string frames(sc.RawToken());
  sc.GetString();
  const std::string duration = UpperCaseAscii(sc.RawToken());
  // A random duration is followed by two integers, and the flag records which kind it is. A plain
  // duration sets both tics fields to the same value and leaves the flags alone.
  if (duration == "RANDOMSELECT" || duration == "RANDOMRANGE") {
    sc.GetInteger();
    line.tics = sc.Number();
    sc.GetInteger();
    line.tics2 = sc.Number();
    line.flags = duration == "RANDOMSELECT" ? 0x40 : 0x80;
  } else {
    line.tics = line.tics2 = TextToInt(duration);
  }
  ReadAction(parse, line.action, line.bright);
  if (line.action.empty()) line.action = "A_Null";
  // Done before the frames are spread out, so that the skip marks are copied into each state made
  // from the line.
  CheckStateLine(parse, line);
  // One state is made for each frame letter, all sharing sprite, duration and action: "TROO ABCD
  // 4" adds four.
  for (const char frame : frames) {
    // At the limit the remaining letters are dropped, but the line has been consumed, so parsing
    // continues with the next statement.
    if (Count(parse) >= SC_MAXACTORSTATES) {
      I_Warning(kStateLimitWarning, SC_MAXACTORSTATES);
      break;
    }
    // Letters count from 'A': 'A' gives 0 and 'C' gives 2.
    line.frame = static_cast<unsigned char>(frame) - 65;
    // Count is still the index of the state about to be added, so one more is the state after it.
    // The last state of the block therefore points just past the end until a terminator or
    // SC_SubmitParsedData changes that.
    line.next = Count(parse) + 1;
    parse.states.push_back(line);
    // Only the first state of the line carries the label and its alias. Copies in the later ones
    // would add the same alias to the state names again.
    line.alias.clear();
    line.label.clear();
  }
  return true;
}

// A blank splits nothing apart here: "SEE + 2" is "SEE+2".
bool SplitGoto(std::string t, std::string& label, int32_t& offset) {
  offset = 0;
  // Without a blank or sign the whole text is the label and the offset stays 0.
  if (t.find_first_of(" +-") == std::string::npos) {
    label = t;
    return true;
  }
  t = RemoveSpaces(t);
  size_t sign = t.find('+');
  if (sign == std::string::npos) sign = t.find('-');
  // Blanks without a sign, as in "SEE FAR", name no label, and the caller treats the goto as
  // unknown.
  if (sign == std::string::npos) return false;
  label = t.substr(0, sign);
  // The number is read without its sign, which is applied afterwards: "SEE-1" gives label "SEE"
  // and offset -1. Text that is no number counts as 0.
  offset = TextToIntDef(std::string_view(t).substr(sign + 1), 0);
  if (t[sign] == '-') offset = 0 - offset;
  return true;
}

// The patch text's reference to a state reference.
std::string FrameReference(int64_t v) {
  // One integer carries both kinds of reference: values below SC_TABLESTATE are the actor's own
  // states, values from there on are table states. So 3 gives "NewFrame 3" and SC_TABLESTATE + 5
  // gives "OriginalFrame 5". A negative value, as STOP leaves it, becomes frame 0 of the table.
  if (v < 0) return "OriginalFrame 0";
  if (v < SC_TABLESTATE) return "NewFrame " + IntToText(v);
  return "OriginalFrame " + IntToText(v - SC_TABLESTATE);
}

// Keeps a failed lookup at -1. Adding the offset to it would turn it into a number that looks like
// a reference.
int32_t TableReference(int32_t state) { return state < 0 ? -1 : state + SC_TABLESTATE; }

// The type must be a valid index into mobjinfo, which SC_FindLabelState checks. Standard labels
// come from the type's own record, others from state names of the form "S_NAME_LABEL", tried with
// the blanks of the type name kept and then removed.
int32_t NamedTypeState(int32_t type, const std::string& part) {
  if (SC_LabelNameIndex(part) >= 0) return SC_TypeLabelState(mobjinfo[type], part) + SC_TABLESTATE;
  const std::string name = UpperCaseAscii(Info_GetMobjName(type));
  int32_t state = SC_StateNameIndex("S_" + name + "_" + part);
  if (state < 0) state = SC_StateNameIndex("S_" + RemoveSpaces(name) + "_" + part);
  return TableReference(state);
}

// Collects the patch text line by line, ending each with CR LF. Keys passed to Line and Sound
// bring their own " = ", while Frame adds " Frame = " itself.
class TPatchText {
 public:
  void Line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  void Line(std::string_view key, std::string_view value) {
    text_ += key;
    Line(value);
  }
  void Line(std::string_view key, int64_t value) { Line(key, IntToText(value)); }
  void Frame(std::string_view key, int64_t reference) { Line(std::string(key) + " Frame = ", FrameReference(reference)); }
  void Sound(std::string_view key, std::string_view sound) { Line(key, SC_SoundAlias(sound)); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Turns whole units into 16.16 fixed point: 16 gives 1048576. The multiplication is unsigned so
// that a large value wraps instead of overflowing a signed integer: 32768 comes out as
// -2147483648.
int64_t Scaled(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) * 65536u); }

std::string JoinNumbers(const std::array<int32_t, 4>& values) {
  std::string text;
  for (const int32_t v : values) text += (text.empty() ? "" : " ") + IntToText(v);
  return text;
}

std::string JoinBools(const std::array<bool, 9>& values) {
  std::string text;
  for (const bool v : values) text += std::string(text.empty() ? "" : " ") + (v ? "TRUE" : "FALSE");
  return text;
}

void WriteThing(TPatchText& out, const rtl_mobjinfo_t& info) {
  // The keys run parallel to info.inventory by index, so a change of order or length on one side
  // needs the same change on the other.
  static const char* const kInventoryKeys[] = {"Armor Inc = ",     "Energy Inc = ",    "Shield Inc = ",
                                               "Armor Set = ",     "Energy Set = ",    "Shield Set = ",
                                               "Rapid Shield = ",  "Rapid Energy = ",  "Maneuver Jets = ",
                                               "Night Vision = ",  "A.L.D.S. = ",      "Plasma Bomb = "};
  // The index is that of the standard label, as SC_ParseStatesBlock stores it. The frames are
  // written in a different order from the indices, so each number has to stay with its key.
  const auto& s = info.states;
  // Thing numbers in the patch text start at 1, the index at 0: replacing type 0 writes "Thing 1".
  // An actor that replaces nothing is declared by name instead.
  if (info.replaces >= 0) out.Line("Thing ", int64_t{info.replaces} + 1);
  else out.Line("NewThing ", info.name);
  out.Line("Inheritsfrom = ", info.parent.empty() ? std::string("-1") : info.parent);
  out.Line("Id # = ", info.kurnednum);
  out.Frame("Initial", s[0]);
  out.Line("Hit Points = ", info.spawnhealth);
  out.Frame("First Moving", s[1]);
  out.Sound("Alert Sound = ", info.seesound);
  out.Line("Reaction Time = ", info.reactiontime);
  out.Sound("Attack Sound = ", info.attacksound);
  out.Frame("Injury", s[4]);
  out.Line("Pain Chance = ", info.painchance);
  out.Sound("Pain Sound = ", info.painsound);
  out.Frame("Close Attack", s[2]);
  out.Frame("Far Attack", s[3]);
  out.Frame("Death", s[5]);
  out.Frame("Exploding", s[6]);
  out.Frame("Heal", s[8]);
  out.Frame("Crash", s[9]);
  out.Frame("Interact", s[10]);
  out.Sound("Death Sound = ", info.deathsound);
  out.Line("Speed = ", info.speed);
  out.Line("VSpeed = ", SC_RoundFixed(info.vspeed));
  out.Line("Pushfactor = ", SC_RoundFixed(info.pushfactor));
  out.Line("Width = ", Scaled(info.radius));
  out.Line("Height = ", Scaled(info.height));
  out.Line("Mass = ", info.mass);
  out.Line("Missile Damage = ", info.damage);
  out.Sound("Action Sound = ", info.activesound);
  out.Frame("Respawn", s[7]);
  out.Line("Bits = ", info.flags[0]);
  out.Line("flags_ex = ", info.flags[1]);
  // Custom sounds are numbered from 1 in their keys.
  for (size_t i = 0; i < info.customsounds.size(); i++)
    out.Sound("Custom Sound " + IntToText(static_cast<int64_t>(i) + 1) + " = ", info.customsounds[i]);
  out.Line("Melee Damage = ", info.meleedamage);
  out.Sound("Melee Sound = ", info.meleesound);
  out.Line("Explosion Damage = ", info.explosiondamage);
  out.Line("Explosion Radius = ", info.explosionradius);
  out.Line("Dropitem = ", info.dropitem);
  out.Line("Missiletype = ", info.missiletype);
  out.Line("Renderstyle = ", info.renderstyle.empty() ? std::string("NORMAL") : info.renderstyle);
  out.Line("Alpha = ", info.alpha);
  out.Line("flags2_ex = ", info.flags[2]);
  out.Line("flags3_ex = ", info.flags[3]);
  out.Line("flags4_ex = ", info.flags[4]);
  out.Line("missileheight = ", info.missileheight);
  out.Line("Scale = ", SC_RoundFixed(info.scale));
  out.Line("Gravity = ", SC_RoundFixed(info.gravity));
  for (size_t i = 0; i < info.inventory.size(); i++) out.Line(kInventoryKeys[i], info.inventory[i]);
  out.Line("Touch Damage = ", info.touchdamage);
  out.Line("Patrol Range = ", Scaled(info.patrolrange));
  out.Line("Missile Alt Damage = ", info.altdamage);
  out.Line("Ammo Add = ", JoinNumbers(info.ammoadd));
  out.Line("Weapon Add = ", JoinBools(info.weaponadd));
  out.Line("Pickup Message = ", info.pickupmessage);
  out.Sound("Pickup Sound = ", info.pickupsound);
  out.Line("");
}

// By the time this runs the whole block has been read, so a pending goto can reach labels that
// came after it.
std::string NextFrameLine(const TActorParse& parse, const rtl_state_t& state) {
  if (state.gotopending) return "Next Frame = " + SC_ResolveGoto(parse, state.gototext, state.line);
  return "Next Frame = " + FrameReference(state.next);
}

void WriteStates(TPatchText& out, const TActorParse& parse) {
  const std::string owner = UpperCaseAscii(parse.info.name);
  // The name list is padded before the first Add, so that the actor's names come after the places
  // of the existing states.
  SC_PadStateNames(numstates);
  for (int32_t i = 0; i < Count(parse); i++) {
    const rtl_state_t& state = parse.states[static_cast<size_t>(i)];
    // Each state gets a numbered name and, if it has one, the label alias in the same entry: state
    // 4 of "Imp" labelled "Spin" is added as "S_IMP4, S_IMP_SPIN".
    std::string name = "S_" + owner + IntToText(i);
    if (!state.alias.empty()) name += ", " + state.alias;
    StateNames->Add(name);
    // Frames are numbered within the actor, matching the "NewFrame" references that FrameReference
    // writes.
    out.Line("Frame NewFrame ", i);
    if (!state.skipsprite) out.Line("Sprite Number = ", state.sprite);
    out.Line("Sprite Subnumber = ", (state.bright ? "Bright " : "") + IntToText(state.frame));
    out.Line("Duration = ", state.tics);
    out.Line("Duration 2 = ", state.tics2);
    out.Line(NextFrameLine(parse, state));
    if (!state.skipaction) out.Line("Codep Frame = ", state.action);
    out.Line("Unknown 1 = 0");
    out.Line("Unknown 2 = 0");
    out.Line("Flags_ex = ", state.flags);
    out.Line("Owner = ", parse.info.name);
    out.Line("");
  }
  out.Line("");
  out.Line("");
  out.Line("SubmitNewFrames");
}

// The actor's own state a state goes on to; -1 for a table state or none.
int32_t OwnNext(const TActorParse& parse, const rtl_state_t& state) {
  // Follows a pending goto by the same lookup as SC_ResolveGoto but without its warning, which
  // would otherwise appear again when the text is written.
  int64_t next = state.next;
  if (state.gotopending) {
    std::string label;
    int32_t offset = 0;
    if (!SplitGoto(UpperCaseAscii(TrimText(state.gototext)), label, offset)) return -1;
    const int32_t found = SC_FindLabelState(parse, label);
    if (found < 0 || found >= SC_TABLESTATE) return -1;
    next = int64_t{found} + offset;
  }
  // An offset can lead outside the actor's states. Such a target ends the walk rather than
  // indexing past the vector.
  return next >= 0 && next < Count(parse) ? static_cast<int32_t>(next) : -1;
}

// With a random duration both numbers must be 0, since either may decide the tics: "RANDOMRANGE 0
// 5" does not count as zero.
bool ZeroTics(const rtl_state_t& state) { return state.tics == 0 && (state.flags == 0 || state.tics2 == 0); }

// A cycle of the actor's own states none of which lasts a tic never lets
// the game go on: warned of once for each cycle, at its first state line.
void WarnZeroTicLoops(const TActorParse& parse) {
  const int32_t n = Count(parse);
  // 0 not visited, 1 on the walk from the current start, 2 done.
  std::vector<uint8_t> mark(static_cast<size_t>(n), 0);
  for (int32_t start = 0; start < n; start++) {
    std::vector<int32_t> walk;
    int32_t i = start;
    // Each state has at most one successor, so a walk is a single path. It stops at a state with a
    // duration, at one seen before or where the actor's states are left.
    while (i >= 0 && mark[static_cast<size_t>(i)] == 0 && ZeroTics(parse.states[static_cast<size_t>(i)])) {
      mark[static_cast<size_t>(i)] = 1;
      walk.push_back(i);
      i = OwnNext(parse, parse.states[static_cast<size_t>(i)]);
    }
    // A mark of 1 means the path has run into itself. A mark of 2 belongs to an earlier walk,
    // whose loop, if it had one, has been warned of already.
    if (i >= 0 && mark[static_cast<size_t>(i)] == 1) {
      int32_t first = i;
      // Goes once round the loop for its lowest index, because the walk may enter in the middle:
      // with 1 to 4, 4 to 5, 5 to 3 and 3 to 4, the path closes at 4 but the warning names the
      // line of state 3.
      for (int32_t at = i;;) {
        first = std::min(first, at);
        at = OwnNext(parse, parse.states[static_cast<size_t>(at)]);
        if (at == i) break;
      }
      I_Warning("SC_ActordefToDEH(): States loop without a tic of duration%s\r\n",
                SC_ActorPlace(parse, parse.states[static_cast<size_t>(first)].line));
    }
    for (const int32_t at : walk) mark[static_cast<size_t>(at)] = 2;
  }
}

}  // namespace

// Reads label after label until a top-level keyword, then submits the actor and hands the keyword
// back to the caller. If the script ends first, nothing is submitted here and parse.pending keeps
// its value.
void SC_ParseStatesBlock(TActorParse& parse) {
  TActordefScriptEngine& sc = parse.sc;
  while (sc.GetString()) {
    const std::string_view token = sc.RawToken();
    if (SC_IsTopLevelKeyword(token)) {
      SC_SubmitParsedData(parse);
      sc.UnGet();
      return;
    }
    const int32_t label = SC_StandardLabelIndex(token);
    if (label >= 0) {
      parse.info.definedlabels |= 1u << label;
      // The label refers to the state added next. Two labels in a row therefore share one state,
      // and a repeated label moves to its later place.
      parse.info.states[static_cast<size_t>(label)] = Count(parse);
    } else if (token.size() < 2 || token.back() != ':' || sc.BraceDepth() == 0) {
      continue;
    } else {
      // A custom label after a terminator starts a sequence of its own.
      sc.UnGet();
    }
    // LOOP jumps back to this index, the first state of the sequence and not of the whole block.
    const int32_t start = Count(parse);
    while (SC_ParseStateStatement(parse, start)) {
    }
  }
}

// Handles one statement and returns whether the sequence goes on. Tokens that belong to the
// caller, such as a standard label or a top-level keyword, are handed back before false is
// returned.
bool SC_ParseStateStatement(TActorParse& parse, int32_t start) {
  TActordefScriptEngine& sc = parse.sc;
  if (!sc.GetString()) return false;
  const std::string token(sc.RawToken());
  const std::string word = UpperCaseAscii(token);
  rtl_state_t* last = LastState(parse);
  if (word == "LOOP") {
    if (last) last->next = start;
    // The depth is taken before peeking at the next token, since that read may pass a closing
    // brace. The sequence goes on only inside the same braces and when no label follows.
    const int32_t depth = sc.BraceDepth();
    if (!sc.GetString()) return false;
    sc.UnGet();
    return sc.BraceDepth() == depth && sc.RawToken().find(':') == std::string_view::npos;
  }
  if (word == "STOP" || word == "WAIT") {
    // STOP leaves no successor, while WAIT points the last state at itself: with 5 states, state 4
    // goes on to 4.
    if (last) last->next = word == "STOP" ? -1 : Count(parse) - 1;
    return false;
  }
  if (SC_IsTopLevelKeyword(word)) {
    if (last && !last->nextfixed) last->next = -1;
    sc.UnGet();
    return false;
  }
  if (word == "GOTO") return ParseGoto(parse);
  // A new standard label leaves next untouched, so the last state falls through into the first
  // state of that label.
  if (SC_StandardLabelIndex(token) >= 0) {
    sc.UnGet();
    return false;
  }
  if (sc.BraceDepth() == 0) {
    // A block closed without a terminator holds its last state, as WAIT does, unless a goto has
    // already fixed the jump.
    if (last && !last->nextfixed) last->next = Count(parse) - 1;
    sc.UnGet();
    return false;
  }
  return ParseStateLine(parse, token);
}

// Returns an own state index, a table state raised by SC_TABLESTATE, or -1 when nothing is found.
// A full state name is tried first, then the class prefix, the standard labels, the actor's custom
// labels and finally "S_ACTOR_LABEL".
int32_t SC_FindLabelState(const TActorParse& parse, std::string_view label) {
  const std::string u = UpperCaseAscii(label);
  if (const int32_t state = SC_StateNameIndex(u); state >= 0) return state + SC_TABLESTATE;
  std::string part = u;
  bool prefixed = false;
  bool self = true;
  int32_t type = -1;
  if (const size_t colons = u.find("::"); colons != std::string::npos && colons >= 1) {
    const std::string classname = TrimText(u.substr(0, colons));
    part = u.substr(colons + 2);
    prefixed = true;
    self = classname == "SELF";
    // SUPER stands for the parent named in the actor's definition; any other prefix is looked up
    // as a type name.
    if (!self) type = Info_GetMobjNumForName(classname == "SUPER" ? parse.info.parent : classname);
  }
  if (!self) return type >= 0 && type < nummobjtypes ? NamedTypeState(type, part) : -1;
  if (const int32_t i = SC_LabelNameIndex(part); i >= 0) return parse.info.states[static_cast<size_t>(i)];
  for (int32_t i = 0; i < Count(parse); i++) {
    const std::string& own = parse.states[static_cast<size_t>(i)].label;
    if (!own.empty() && UpperCaseAscii(TrimText(own)) == part) return i;
  }
  // An explicit SELF:: limits the search to the actor's own labels, so the state name table is not
  // tried.
  if (prefixed) return -1;
  return TableReference(SC_StateNameIndex("S_" + UpperCaseAscii(parse.info.name) + "_" + part));
}

// Yields the reference as patch text. With "See" at own state 4, "See+1" gives "NewFrame 5". An
// unknown label is warned of and becomes "OriginalFrame 0", so the line still has a value.
std::string SC_ResolveGoto(const TActorParse& parse, std::string_view text, int32_t line) {
  std::string label;
  int32_t offset = 0;
  const int32_t found = SplitGoto(UpperCaseAscii(TrimText(text)), label, offset) ? SC_FindLabelState(parse, label) : -1;
  if (found == -1) {
    I_Warning("SC_ActordefToDEH(): Unknown label \"goto %s\"%s\r\n", text, SC_ActorPlace(parse, line));
    return "OriginalFrame 0";
  }
  return FrameReference(int64_t{found} + offset);
}

std::string SC_ActorPlace(const TActorParse& parse, int32_t line) {
  std::string where = " in actor \"" + parse.info.name + "\" (";
  if (!parse.source.empty()) where += parse.source + " ";
  return where + "line " + IntToText(line) + ")";
}

void SC_SubmitParsedData(TActorParse& parse) {
  if (!parse.pending) return;
  // Cleared before the work starts, so a second call for the same actor does nothing.
  parse.pending = false;
  rtl_mobjinfo_t& info = parse.info;
  // The last state has no state after it, so a next just past the end is turned back to itself:
  // with 3 states, 3 becomes 2. This has to precede the loop check, which then sees the state
  // repeating itself, and the writing of the text.
  if (!parse.states.empty() && parse.states.back().next == Count(parse)) parse.states.back().next = Count(parse) - 1;
  // A missile speed below 2048 is taken as whole units and made fixed point: 10 becomes 655360.
  // Larger values are kept as already scaled.
  if (info.flags[0].find("MF_MISSILE") != std::string::npos && info.speed < 2048)
    info.speed = static_cast<int32_t>(static_cast<uint32_t>(info.speed) * 65536u);
  if (info.replaces >= 0) Info_AddMobjNameAlias(info.name, Info_GetMobjName(info.replaces));
  WarnZeroTicLoops(parse);
  TPatchText out;
  WriteThing(out, info);
  if (!parse.states.empty()) WriteStates(out, parse);
  out.Line("");
  out.Line("");
  if (devparm) {
    ConsolePrint("SC_SubmitParsedData(): Submiting actordef lump to DEH subsystem:\r\n");
    ConsolePrint(out.Text());
    ConsolePrint("--------\r\n");
  }
  // The text is handed over together with the actor's place, built from the line of the actor
  // itself and not of one of its states.
  DEH_ParseText(out.Text(), {SC_ActorPlace(parse, parse.line), false});
}
