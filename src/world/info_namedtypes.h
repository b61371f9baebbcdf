// The game's own types the engine finds by name: they come from the actor
// definitions, not the built-in rows. Every name the world looks up is listed
// here, so that start-up can tell which the loaded definitions lack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define INFO_NAMED_TYPES(T)                                       \
  T(NT_UNKNOWN, "UNKNOWN")                                        \
  T(NT_HELPERDRONE, "MT_HELPERDRONE")                             \
  T(NT_FIREBALLPUFF, "MT_TARNOFIREBALLPUFF")                      \
  T(NT_LAVASPLASH, "MT_TARNOLAVASPLASH")                          \
  T(NT_MUDSPLASH, "MT_TARNOMUDSPLASH")                            \
  T(NT_WATERSPLASH, "MT_TARNOWATERSPLASH")                        \
  T(NT_FORCEFIELD, "MT_FORCEFIELD")                               \
  T(NT_TELEPORTFORCEFIELD, "MT_TELEPORTFORCEFIELD")               \
  T(NT_BIGEXPLOSION, "MT_TARNOBIGEXPLOSION")                      \
  T(NT_BIGSMOKE, "MT_TARNOBIGSMOKE")                              \
  T(NT_MISSILEWALL, "MT_MISSILEWALL")                             \
  T(NT_ENEMYMISSILE, "MT_ENEMYMISSILE")                           \
  T(NT_ENEMYSEEKERMISSILE, "MT_ENEMYSEEKERMISSILE")               \
  T(NT_BLOODSPLAT, "MT_BLOODSPLAT")                               \
  T(NT_AMBIENTSOUND, "AMBIENTSOUND")                              \
  T(NT_ENGINESOUND, "ENGINESOUND")                                \
  T(NT_MESSAGESOUND, "MESSAGESOUND")                              \
  T(NT_DRONEHITWALLSMOKE1, "MT_TARNODRONEHITWALLSMOKE1")          \
  T(NT_DRONEHITWALLSMOKE2, "MT_TARNODRONEHITWALLSMOKE2")          \
  T(NT_PLASMA, "MT_TARNOPLASMA")                                  \
  T(NT_PLASMASPREADLEFT, "MT_TARNOPLASMASPREADLEFT")              \
  T(NT_PLASMASPREADRIGHT, "MT_TARNOPLASMASPREADRIGHT")            \
  T(NT_EPCSHELL, "MT_TARNOEPCSHELL")                              \
  T(NT_SEEKINGMISSILE, "MT_TARNOSEEKINGMISSILE")                  \
  T(NT_NUKE, "MT_TARNONUKE")                                      \
  T(NT_PHASETORPEDO, "MT_TARNOPHASETORPEDO")                      \
  T(NT_GRAVITYWAVE, "MT_TARNOGRAVITYWAVE")                        \
  T(NT_ALDSLASER, "MT_ALDSLASER")

#define INFO_NAMED_TYPE_MEMBER(member, name) member,
enum namedtype_t : int32_t { INFO_NAMED_TYPES(INFO_NAMED_TYPE_MEMBER) NUMNAMEDTYPES };
#undef INFO_NAMED_TYPE_MEMBER

extern const char* const Info_NamedTypeNames[NUMNAMEDTYPES];

// The type of that name, -1 while there is none. A type found is kept while
// its row keeps the name; the search runs again only after the type table or
// its names changed, so a missing type costs no search a tic.
int32_t Info_NamedType(namedtype_t which);

// The listed names no type answers to now, in list order.
std::vector<std::string> Info_MissingNamedTypes();

// Start-up check once the definitions are in: one warning for each listed name
// no type answers to.
void Info_CheckNamedTypes();
