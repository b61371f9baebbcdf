# mox_embed(<target> <data file> <symbol> <header> [<word type>])
#
# Compiles a binary data file into <target> as `const uint8_t <symbol>[]`.
# With <word type> (a 32-bit integer type such as fixed_t) the file is read as
# little-endian 32-bit words instead and the symbol is `const <word type>
# <symbol>[]`, so a table of numbers is constant data from the first
# instruction on, whatever the host's byte order.
# The .cpp is generated at build time (and again whenever the data file
# changes); it includes <header>, which must declare the symbol, so a size
# mismatch between the file and the declaration fails to compile.
#
# Run in script mode (cmake -DIN=.. -DOUT=.. -DSYMBOL=.. -DHEADER=.. [-DWORD=..]
# -P this file) the same file writes the .cpp.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${IN}" hex HEX)
  string(LENGTH "${hex}" digits)
  if(NOT "${WORD}" STREQUAL "")
    math(EXPR rest "${digits} % 8")
    if(NOT rest EQUAL 0)
      message(FATAL_ERROR "MoxEmbed: ${IN} is not a whole number of 32-bit words")
    endif()
    math(EXPR size "${digits} / 8")
    set(h "[0-9a-f][0-9a-f]")
    string(REGEX REPLACE "(${h})(${h})(${h})(${h})" "W(0x\\4\\3\\2\\1)," words "${hex}")
    # Eight words a line keeps the generated file readable.
    set(w "W\\(0x[0-9a-f]+\\),")
    string(REGEX REPLACE "(${w}${w}${w}${w}${w}${w}${w}${w})" "\\1\n  " words "${words}")
    set(type "${WORD}")
    string(CONCAT prelude
      "namespace {\n\n"
      "// The words are written unsigned; this gives them the table's own type.\n"
      "constexpr ${WORD} W(uint32_t v) { return static_cast<${WORD}>(v); }\n\n"
      "}  // namespace\n\n")
    string(STRIP "${words}" values)
  else()
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," values "${hex}")
    set(type "uint8_t")
    set(prelude "")
  endif()
  file(WRITE "${OUT}.tmp"
    "// Generated from ${IN} by MoxEmbed.cmake: do not edit.\n"
    "#include \"${HEADER}\"\n\n"
    "${prelude}"
    "const ${type} ${SYMBOL}[${size}] = {\n  ${values}\n};\n")
  file(RENAME "${OUT}.tmp" "${OUT}")
  return()
endif()

set(MOX_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(mox_embed target data symbol header)
  set(word "")
  if(ARGC GREATER 4)
    set(word "-DWORD=${ARGV4}")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIN=${data} -DOUT=${out} -DSYMBOL=${symbol} -DHEADER=${header}
            ${word} -P "${MOX_EMBED_SCRIPT}"
    DEPENDS "${data}" "${MOX_EMBED_SCRIPT}"
    COMMENT "Embedding ${data} as ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
