/*
 * Turns script text into lists of command runs per player and looks commands up in them again.
 * WT_ParseScript cuts the text at newlines and hands each line to one TScriptParser, which splits
 * it into words, lets the first word choose between a directive and a run, and writes straight
 * into the caller's script. The first failing line ends the parse, with its message already in the
 * caller's error string. CommandAt and Length then work on the finished lists by adding up run
 * lengths.
 */
#include "harness/wt_script.h"

#include <algorithm>
#include <charconv>

namespace {

// A player's runs may not add up to more than this.
constexpr int64_t MAXSCRIPTTICS = 10000000;

// A command field a script can set: its inclusive range, and a setter that narrows a value already
// checked against that range.
struct fieldrange_t {
  const char* name;
  int32_t low, high;
  void (*set)(ticcmd_t& cmd, int32_t value);
};

// The narrowing casts lose nothing because Field checks the range first. Only look takes both
// signed and unsigned spellings: -1 is masked to 65535, the same word as 0xFFFF.
const fieldrange_t FIELDS[] = {
    {"forwardmove", -128, 127, [](ticcmd_t& c, int32_t v) { c.forwardmove = static_cast<int8_t>(v); }},
    {"sidemove", -128, 127, [](ticcmd_t& c, int32_t v) { c.sidemove = static_cast<int8_t>(v); }},
    {"angleturn", -32768, 32767, [](ticcmd_t& c, int32_t v) { c.angleturn = static_cast<int16_t>(v); }},
    {"consistancy", -32768, 32767, [](ticcmd_t& c, int32_t v) { c.consistancy = static_cast<int16_t>(v); }},
    {"chatchar", 0, 255, [](ticcmd_t& c, int32_t v) { c.chatchar = static_cast<uint8_t>(v); }},
    {"buttons", 0, 255, [](ticcmd_t& c, int32_t v) { c.buttons = static_cast<uint8_t>(v); }},
    {"buttons2", 0, 255, [](ticcmd_t& c, int32_t v) { c.buttons2 = static_cast<uint8_t>(v); }},
    {"savegame", 0, 255, [](ticcmd_t& c, int32_t v) { c.savegame = static_cast<uint8_t>(v); }},
    {"lookleftright", 0, 255, [](ticcmd_t& c, int32_t v) { c.lookleftright = static_cast<uint8_t>(v); }},
    {"flyup", 0, 255, [](ticcmd_t& c, int32_t v) { c.flyup = static_cast<uint8_t>(v); }},
    {"flydown", 0, 255, [](ticcmd_t& c, int32_t v) { c.flydown = static_cast<uint8_t>(v); }},
    {"look", -32768, 65535, [](ticcmd_t& c, int32_t v) { c.look = static_cast<uint16_t>(v & 0xFFFF); }},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words are views into the line, so the script text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) i++;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) i++;
    // Trailing blanks bring the loop here with i equal to start, which must not add an empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Decimal with an optional sign, or 0x hexadecimal; nothing else.
bool ParseNumber(std::string_view text, int64_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" stays decimal and then fails on its x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Twelve digits, sign and 0x not counted, stay below 2^48 even in hexadecimal, so the cast and
  // the negation below can not overflow.
  if (text.empty() || text.size() > 12) return false;
  uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // from_chars stops at the first character it can not use, so the end test is what rejects
  // "12abc".
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// Compares in 64 bits before narrowing; out keeps its old value on failure.
bool ParseRanged(std::string_view text, int64_t low, int64_t high, int32_t& out) {
  int64_t value;
  if (!ParseNumber(text, value) || value < low || value > high) return false;
  out = static_cast<int32_t>(value);
  return true;
}

class TScriptParser {
 public:
  TScriptParser(tracescript_t& script, std::string& error) : script_(script), error_(error) {}

  bool Line(int32_t number, std::string_view line) {
    number_ = number;
    const size_t comment = line.find('#');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) return true;
    if (words[0] == "players") return Players(words);
    if (words[0] == "seed") {
      if (words.size() != 2 || !ParseRanged(words[1], 0, 255, script_.seed)) return Fail("seed takes one number 0..255");
      return true;
    }
    // Whatever is no directive counts as a run, so a misspelled directive is reported as a bad tic
    // count.
    return Run(words);
  }

 private:
  // Returns false so that a caller can report and give up in one statement.
  bool Fail(const std::string& what) {
    error_ = "WT_ParseScript(): line " + std::to_string(number_) + ": " + what;
    return false;
  }

  bool Player(std::string_view word, int32_t& player) {
    if (ParseRanged(word, 0, MAXPLAYERS - 1, player)) return true;
    return Fail("no player \"" + std::string(word) + "\" (0.." + std::to_string(MAXPLAYERS - 1) + ")");
  }

  bool Players(const std::vector<std::string_view>& words) {
    if (words.size() < 2) return Fail("players names at least one player");
    for (size_t i = 1; i < words.size(); i++) {
      int32_t player;
      if (!Player(words[i], player)) return false;
      script_.present[player] = true;
    }
    return true;
  }

  // Builds the run in a local and appends it only after every check has passed. A field given
  // twice keeps its last value.
  bool Run(const std::vector<std::string_view>& words) {
    tracerun_t run = {};
    if (!ParseRanged(words[0], 1, WT_MAXRUNTICS, run.tics))
      return Fail("a run begins with its tics, 1.." + std::to_string(WT_MAXRUNTICS) + ", not \"" +
                  std::string(words[0]) + "\"");
    if (words.size() < 2) return Fail("a run names its player after its tics");
    int32_t player;
    if (!Player(words[1], player)) return false;
    for (size_t i = 2; i < words.size(); i++)
      if (!Field(words[i], run.cmd)) return false;
    // The cap on this sum is what lets Length narrow its result to int32_t.
    int64_t total = run.tics;
    for (const tracerun_t& r : script_.runs[player]) total += r.tics;
    if (total > MAXSCRIPTTICS) return Fail("player " + std::to_string(player) + " runs past " +
                                           std::to_string(MAXSCRIPTTICS) + " tics");
    script_.present[player] = true;
    script_.runs[player].push_back(run);
    return true;
  }

  bool Field(std::string_view word, ticcmd_t& cmd) {
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos) return Fail("\"" + std::string(word) + "\" is no field=value");
    const std::string_view name = word.substr(0, equals);
    const std::string_view text = word.substr(equals + 1);
    for (const fieldrange_t& f : FIELDS) {
      if (name != f.name) continue;
      int32_t value;
      if (!ParseRanged(text, f.low, f.high, value))
        return Fail(std::string(f.name) + " takes " + std::to_string(f.low) + ".." + std::to_string(f.high) +
                    ", not \"" + std::string(text) + "\"");
      f.set(cmd, value);
      return true;
    }
    return Fail("no tic command field \"" + std::string(name) + "\"");
  }

  tracescript_t& script_;
  std::string& error_;
  int32_t number_ = 0;
};

}  // namespace

ticcmd_t tracescript_t::CommandAt(int32_t player, int32_t tic) const {
  if (player < 0 || player >= MAXPLAYERS || tic < 0) return {};
  // With runs of 10 and 5 tics, tic 9 is below the first end of 10, tic 10 falls in the second
  // run, and tic 15 passes both and gets the zero command.
  int64_t end = 0;
  for (const tracerun_t& run : runs[player]) {
    end += run.tics;
    if (tic < end) return run.cmd;
  }
  return {};
}

int32_t tracescript_t::Length() const {
  int64_t longest = 0;
  for (const auto& list : runs) {
    int64_t total = 0;
    for (const tracerun_t& run : list) total += run.tics;
    longest = std::max(longest, total);
  }
  return static_cast<int32_t>(longest);
}

bool WT_ParseScript(std::string_view text, tracescript_t& script, std::string& error) {
  script = {};
  error.clear();
  TScriptParser parser(script, error);
  int32_t number = 1;
  while (true) {
    const size_t end = text.find('\n');
    // Without a newline, substr takes the whole rest, so an unterminated last line still counts. A
    // text that ends in a newline yields one more, empty line, which Line accepts.
    if (!parser.Line(number, text.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    text.remove_prefix(end + 1);
    number++;
  }
}
