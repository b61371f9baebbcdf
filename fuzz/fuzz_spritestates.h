// The state table the definition fuzz targets parse against: six states of
// the sprites SHIP and TNT1, frames 0 to 2, installed for the object's life.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "world/info.h"

class TFuzzSpriteStates {
 public:
  TFuzzSpriteStates() {
    const int32_t sprites[6] = {0, 1, 1, 0, 1, 1};
    for (size_t i = 0; i < table_.size(); i++) {
      table_[i].sprite = sprites[i];
      table_[i].frame = static_cast<int32_t>(i % 3);
    }
    names_[0] = Info_PackSpriteName("SHIP");
    names_[1] = Info_PackSpriteName("TNT1");
    states = table_.data();
    numstates = static_cast<int32_t>(table_.size());
    sprnames = names_;
    numsprites = 2;
  }
  ~TFuzzSpriteStates() {
    states = nullptr;
    numstates = 0;
    sprnames = nullptr;
    numsprites = 0;
  }
  TFuzzSpriteStates(const TFuzzSpriteStates&) = delete;
  TFuzzSpriteStates& operator=(const TFuzzSpriteStates&) = delete;

  const std::array<state_t, 6>& Table() const { return table_; }

 private:
  std::array<state_t, 6> table_{};
  uint32_t names_[3] = {};
};
