/*
 * Checks a printf-like format text against the items of a script's open array before anything is
 * printed. One scan walks the directives, and each directive or star takes the next item and turns
 * it into a typed argument. Only when all of them fit are the text and the arguments handed to
 * FormatTextList, so a refusal leaves the output as it was. Items left over are ignored.
 */
#include "scripting/ps_format.h"

#include <cctype>
#include <cstring>
#include <deque>

#include "Base/m_format.h"
#include "scripting/lang/pl_program.h"

namespace {

enum class itemkind_t { Integer, Real, Text, Char };

itemkind_t KindOf(const TPLConstItem& item) {
  switch (item.base) {
    case PLB_Single: case PLB_Double: case PLB_Extended: case PLB_Currency: return itemkind_t::Real;
    case PLB_String: case PLB_WideString: case PLB_UnicodeString: return itemkind_t::Text;
    case PLB_Char: case PLB_WideChar: return itemkind_t::Char;
    default: return itemkind_t::Integer;
  }
}

}  // namespace

bool PS_FormatScriptText(const std::string& fmt, const std::vector<TPLConstItem>& items, std::string& out) {
  std::vector<TFormatArg> args;
  // The arguments hold views into these strings. A deque does not move its elements when it grows
  // at the end, so the earlier views stay valid.
  std::deque<std::string> texts;  // the characters printed as text, kept alive
  size_t next = 0;
  // The next item as the directive's argument; false when it has none that fits.
  auto take = [&](char directive) {
    if (next >= items.size()) return false;
    const TPLConstItem& item = items[next++];
    const itemkind_t kind = KindOf(item);
    switch (directive) {
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case '*':
        if (kind != itemkind_t::Integer) return false;
        args.emplace_back(item.integer);
        return true;
      case 'f': case 'e': case 'E': case 'g': case 'G':
        if (kind != itemkind_t::Real) return false;
        args.emplace_back(item.real);
        return true;
      case 's':
        if (kind == itemkind_t::Text) args.emplace_back(std::string_view(item.text));
        else if (kind == itemkind_t::Char) args.emplace_back(std::string_view(texts.emplace_back(1, static_cast<char>(item.integer))));
        else return false;
        return true;
      case 'c':
        // An integer is accepted as a character code as well: 65 prints A.
        if (kind == itemkind_t::Real || kind == itemkind_t::Text) return false;
        args.emplace_back(static_cast<char>(item.integer));
        return true;
      default: return false;
    }
  };
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') continue;
    if (++i < fmt.size() && fmt[i] == '%') continue;
    while (i < fmt.size() && std::strchr("-+ 0#", fmt[i])) ++i;
    // Runs at most twice, for the width and then for the precision after a dot. In "%-8.*f" the
    // star takes an integer item first, and f then takes a real one.
    for (bool precision = false;; precision = true) {
      if (i < fmt.size() && fmt[i] == '*') {
        if (!take('*')) return false;
        ++i;
      }
      while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) ++i;
      if (precision || i >= fmt.size() || fmt[i] != '.') break;
      ++i;
    }
    // A text that ends inside a directive is refused, and so is a length letter: "%ld" fails at
    // the l.
    if (i >= fmt.size() || !take(fmt[i])) return false;
  }
  out = FormatTextList(fmt, args.data(), args.size());
  return true;
}
