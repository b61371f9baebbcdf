// The map script's globals in a savegame: a block of BlockSize (the bytes
// after it), VarCount, then each global's value by its type. Values of
// types that cannot be stored (the predeclared objects) take no bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TPLExec;

class TScriptSerializer {
 public:
  explicit TScriptSerializer(TPLExec& exec) : exec_(exec) {}
  // Appends the block.
  void SaveToStream(std::vector<uint8_t>& out) const;
  // Reads a block from the start of `data`; false (after a warning) for a
  // block of another script or one whose values run past its size.
  bool LoadFromStream(const uint8_t* data, size_t size);
  int32_t SaveSize() const;

 private:
  TPLExec& exec_;
};

// Over the map executor (an empty block when there is none).
int32_t PS_MapScriptSaveSize();
void PS_MapScriptSave(std::vector<uint8_t>& out);
bool PS_MapScriptLoad(const uint8_t* data, size_t size);
// The savegame block SB_MAPSCRIPT: the int32 size of the map script's
// block, then the block.
void PS_RegisterMapScriptBlock();
void PS_UnregisterMapScriptBlock();

