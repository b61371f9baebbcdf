/*
 * Expands a pattern by replacing runs of a known letter with a field of the given time and copying
 * other characters, while the clock is read through the platform layer.
 */
#include "m_datetime.h"

#include "m_numtext.h"
#include "Base/platform/i_osclock.h"

TDateTime CurrentDateTime() { return I_OSLocalDateTime(); }

std::string DateTimeToText(std::string_view format, const TDateTime& t) {
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    // `full` letters give the zero-padded form of that width; fewer give the
    // plain number. Years are four digits or the last two.
    int32_t value;
    size_t full = 2;
    switch (c) {
      case 'y':
        if (run >= 4) {
          full = 4;
          value = t.year;
        } else {
          // One to three letters are consumed whole, so "y", "yy" and "yyy" give 05 for 2005.
          out += IntToTextZeroPad(2, t.year % 100);
          i += run;
          continue;
        }
        break;
      case 'm': value = t.month; break;
      case 'd': value = t.day; break;
      case 'h': value = t.hour; break;
      case 'n': value = t.minute; break;
      case 's': value = t.second; break;
      case 'z': value = t.millisecond; full = 3; break;
      default:
        out += c;
        ++i;
        continue;
    }
    if (run >= full) {
      out += IntToTextZeroPad(static_cast<int32_t>(full), value);
      // Just `full` letters are consumed and the rest starts a new run: "mmm" in March gives 03,
      // then 3.
      i += full;
    } else {
      out += IntToText(value);
      i += 1;
    }
  }
  return out;
}
