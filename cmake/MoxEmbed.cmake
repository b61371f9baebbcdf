# mox_embed(<target> <data file> <symbol> <header>)
#
# Compiles a binary data file into <target> as `const uint8_t <symbol>[]`.
# The .cpp is generated at build time (and again whenever the data file
# changes); it includes <header>, which must declare the symbol, so a size
# mismatch between the file and the declaration fails to compile.
#
# Run in script mode (cmake -DIN=.. -DOUT=.. -DSYMBOL=.. -DHEADER=.. -P this file)
# the same file writes the .cpp.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${IN}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  file(WRITE "${OUT}.tmp"
    "// Generated from ${IN} by MoxEmbed.cmake: do not edit.\n"
    "#include \"${HEADER}\"\n\n"
    "const uint8_t ${SYMBOL}[${size}] = {\n  ${bytes}\n};\n")
  file(RENAME "${OUT}.tmp" "${OUT}")
  return()
endif()

set(MOX_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(mox_embed target data symbol header)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIN=${data} -DOUT=${out} -DSYMBOL=${symbol} -DHEADER=${header}
            -P "${MOX_EMBED_SCRIPT}"
    DEPENDS "${data}" "${MOX_EMBED_SCRIPT}"
    COMMENT "Embedding ${data} as ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
