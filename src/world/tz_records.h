// The common fields of the game's action and trigger records, read and
// written in place in their little-endian bytes.
#pragma once

#include <algorithm>
#include <cstdint>

#include "resources/m_lebytes.h"
#include "world/p_gamelumps.h"

// Action operations of a trigger's references.
constexpr int16_t TZ_REF_START = 0;
constexpr int16_t TZ_REF_STOP = 1;
constexpr int16_t TZ_REF_TOGGLE = 3;

constexpr int32_t TZ_MAXREFERENCES = 150;
constexpr int32_t TZ_REFERENCESIZE = 12;

// The tables' record counts; 0 once the level memory holding them is freed.
inline int32_t TZ_ActionCount() { return TarnoActions ? NumTarnoActions : 0; }
inline int32_t TZ_TriggerCount() { return TarnoTriggers ? NumTarnoTriggers : 0; }

inline uint8_t TZ_ActionActivated(const tarnoaction_t& a) { return a.bytes[1]; }
inline void TZ_SetActionActivated(tarnoaction_t& a, uint8_t value) { a.bytes[1] = value; }
inline int32_t TZ_ActionFinished(const tarnoaction_t& a) { return GetLE32(a.bytes + 34); }
inline void TZ_SetActionFinished(tarnoaction_t& a, int32_t value) { PutLE32(a.bytes + 34, value); }

// The kinds' parameters and working values: signed little-endian integers
// at their offsets in the record.
inline int16_t TZ_ActionInt16(const tarnoaction_t& a, int32_t offset) {
  return static_cast<int16_t>(GetLE16(a.bytes + offset));
}
inline int32_t TZ_ActionInt32(const tarnoaction_t& a, int32_t offset) { return GetLE32(a.bytes + offset); }
inline void TZ_SetActionInt16(tarnoaction_t& a, int32_t offset, int32_t value) { PutLE16(a.bytes + offset, value); }
inline void TZ_SetActionInt32(tarnoaction_t& a, int32_t offset, int32_t value) { PutLE32(a.bytes + offset, value); }

inline uint8_t TZ_TriggerDisabled(const tarnotrigger_t& t) { return t.bytes[1]; }
inline void TZ_SetTriggerDisabled(tarnotrigger_t& t, uint8_t value) { t.bytes[1] = value; }
// The count at 28, clamped to the references the record holds.
inline int32_t TZ_TriggerReferenceCount(const tarnotrigger_t& t) {
  return std::clamp(GetLE32(t.bytes + 28), 0, TZ_MAXREFERENCES);
}
inline int16_t TZ_ReferenceAction(const tarnotrigger_t& t, int32_t i) {
  return static_cast<int16_t>(GetLE16(t.bytes + 34 + TZ_REFERENCESIZE * i + 2));
}
inline int16_t TZ_ReferenceOperation(const tarnotrigger_t& t, int32_t i) {
  return static_cast<int16_t>(GetLE16(t.bytes + 34 + TZ_REFERENCESIZE * i + 6));
}
