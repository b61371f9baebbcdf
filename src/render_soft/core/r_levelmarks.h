// What the current level shows, marked by number for the precaches of both
// programs: the flats of its sectors, the wall textures of its sides and the
// sky, the sprites of its map objects.
#pragma once

#include <cstdint>
#include <vector>

// FlatCount entries, 1 for each floor or ceiling picture.
std::vector<uint8_t> R_LevelFlatMarks();
// TextureCount entries; negative side textures (custom colormaps) and
// numbers past the table mark nothing.
std::vector<uint8_t> R_LevelTextureMarks();
// Up to the highest sprite a map object shows.
std::vector<uint8_t> R_LevelSpriteMarks();
