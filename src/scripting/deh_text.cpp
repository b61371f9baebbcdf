// How patch text compares, escapes and unescapes the engine's texts.
#include <cstdint>

#include "scripting/deh_main.h"

// Keeps only letters and digits, in upper case, so "Got it!" and "GOT IT" both give "GOTIT".
std::string DEH_TextKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key += c;
  }
  return key;
}

// The first character is copied as it stands, since each step looks back at the output. "\N"
// becomes a CR LF pair, "\R" vanishes, and a bare line feed gains a CR unless one precedes it.
std::string DEH_UnescapeText(std::string_view text) {
  if (text.empty()) return "";
  std::string out(1, text[0]);
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    const bool afterslash = !out.empty() && out.back() == '\\';
    if (c == 'N' && afterslash) {
      out.back() = '\r';
      out += '\n';
    } else if (c == 'R' && afterslash) {
      out.pop_back();
    } else if (c == '\n') {
      if (out.empty() || out.back() == '\r') out += '\n';
      else out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string DEH_EscapeText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// The lowest byte comes first: 0x59414C50 gives "PLAY".
std::string DEH_SpriteText(uint32_t word) {
  std::string name(4, ' ');
  for (int32_t i = 0; i < 4; ++i) name[static_cast<size_t>(i)] = static_cast<char>((word >> (8 * i)) & 0xFF);
  return name;
}
