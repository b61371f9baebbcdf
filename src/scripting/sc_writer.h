// One object type written back as actor-definition text.
#pragma once

#include <string>

struct mobjinfo_t;

// Header, the properties that differ from their defaults, the flags and one
// sequence per standard label; appended to `text`, ending with an empty line.
// A built-in type is preceded by its enumeration name as a comment.
void SC_MobjInfoToActordef(const mobjinfo_t& info, std::string& text);
