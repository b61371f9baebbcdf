// Expands the include directives of definition texts, reading the included
// files from the archive file system through the hooks below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Deepest include level; a text at this level is inserted unexpanded.
constexpr int32_t SC_MAXINCLUDEDEPTH = 32;

// #INCLUDE name, {$INCLUDE name} take the newest archive entry of that name,
// #INCLUDE_ALL name, {$INCLUDE_ALL name} every entry's text in order. The
// lines VANILLA_DEMO_OFF, #VANILLA_DEMO_OFF and {$VANILLA_DEMO_OFF} set
// VanillaDemoDisabled and are dropped. Bytes of 128 and above are dropped.
// With markers, every expansion is framed by "//---->" comment lines.
// Problems are warnings; the offending line is dropped.
void SC_Preprocess(std::string_view text, bool withmarkers, std::string& out);

// The source of included texts, set by the archive file system when it starts
// (it lives in a higher library). Unset, no include file exists.
using TIncludeRefusedTest = bool (*)(std::string_view name, std::string_view what);
using TIncludeNameTest = bool (*)(std::string_view name);
// The newest entry's text, or with `all` every entry's text in order.
using TIncludeReader = std::string (*)(std::string_view name, bool all);
extern TIncludeRefusedTest SC_IncludeRefused;  // PAK_RefusedDataName
extern TIncludeNameTest SC_IncludeExists;
extern TIncludeReader SC_ReadInclude;
