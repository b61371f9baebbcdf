// Which states show a sprite, for the voxel definitions.
#pragma once

#include <memory>
#include <string_view>

class TDNumberList;

// "NAME": every state of the sprite, in state order; "NAMEF": those of frame
// F (the full-bright bit ignored). Any other length or an unknown name gives
// an empty list.
std::unique_ptr<TDNumberList> Info_StatesForSpriteName(std::string_view name);
