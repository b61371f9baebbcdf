# mox_precompile_common(<target> [<header>...])
#
# With clang, precompiles the standard headers most units of the engine
# include (and the headers given): in the sanitizer builds, parsing them is
# two fifths of a unit's compile time. GCC's precompiled headers load slower
# than it parses these, so its builds (play.sh's) parse them as before.
set(MOX_COMMON_HEADERS <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
    <deque> <functional> <map> <memory> <optional> <span> <string> <string_view> <vector>)

function(mox_precompile_common target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${target} PRIVATE ${MOX_COMMON_HEADERS} ${ARGN})
  elseif(ARGN)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
