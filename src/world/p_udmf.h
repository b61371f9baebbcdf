// Text maps: a TEXTMAP after the map marker is converted to binary map lumps,
// written as a PWAD under DATA/WADS/ and loaded at run time, so that the rest
// of map loading sees a binary map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_object.h"

class TDStream;

// The binary map records of a text map; only a small set of keys is read,
// every other key is skipped.
class TUDMFManager : public TObject {
 public:
  struct TThing {
    int16_t x = 0, y = 0, angle = 0, type = 0, flags = 0x0010;
  };
  struct TLinedef {
    int16_t v1 = 0, v2 = 0, flags = 0, special = 0, tag = -1, front = -1, back = -1;
  };
  struct TSidedef {
    int16_t xoffset = 0, yoffset = 0;
    char top[8] = {'-'}, bottom[8] = {'-'}, middle[8] = {'-'};
    int16_t sector = 0;
  };
  struct TVertex {
    int16_t x = 0, y = 0;
  };
  struct TSector {
    int16_t floorheight = 0, ceilingheight = 0;
    char floorpic[8] = {}, ceilingpic[8] = {};
    int16_t lightlevel = 160, special = 0, tag = 0;
  };

  // Outside double-quoted strings: "=" becomes a blank, braces become
  // "_BEGINBLOCK" and "_ENDBLOCK" on lines of their own, ";" a line break,
  // and comments go.
  static std::string Preprocess(std::string_view text);

  // Clears the records, then reads them from the text; problems are warnings.
  void LoadFromString(std::string_view text);
  // The 11-lump PWAD of the records, from the stream's position.
  void SaveToStream(std::string_view mapname, TDStream& stream) const;
  // The same into a file, through "<filename>.tmp" renamed over it once
  // complete; false when the file could not be written.
  bool SaveToWAD(std::string_view mapname, std::string_view filename) const;
  void Clear();

  std::vector<TThing> things;
  std::vector<TLinedef> linedefs;
  std::vector<TSidedef> sidedefs;
  std::vector<TVertex> vertexes;
  std::vector<TSector> sectors;
};

// Converts the map when its marker is followed by TEXTMAP and loads the
// result; any other map is left alone. A missing map is fatal.
void P_ConvertUDMFMap(std::string_view mapname);
