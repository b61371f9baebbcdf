// The random-monster classes: monsters grouped by spawn health, so that a map
// monster can be replaced by a random one of similar strength.
#pragma once

#include <cstdint>

constexpr int32_t NUMRANDOMCLASSES = 5;

class TDNumberList;

// Editor number above 4, shootable, and counted as a kill or able to attack.
bool Info_IsRandomMonsterCandidate(int32_t type);
// The class of a spawn health: how many of 80, 400, 1200, 2500 and the
// largest integer it reaches, at most 4.
int32_t Info_RandomClassOfHealth(int32_t health);
// Builds the classes once; a second call does nothing while they exist.
void Info_InitRandom();
void Info_ShutDownRandom();
// Nil before Info_InitRandom or for a class outside 0..4.
const TDNumberList* Info_RandomClass(int32_t index);
// A type of the given type's class, drawn with P_ExtRandom after RandomSeed
// draws; the type itself when its class is empty or the classes do not exist.
int32_t Info_SelectRandomMonster(int32_t type);
