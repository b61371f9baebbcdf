# mox_suite_tests(<target> <labels>)
#
# Registers one ctest test per GoogleTest suite of <target>: each runs the
# program with --gtest_filter=<suite>.*, so the cases of a suite share one
# process. Starting a sanitizer build costs far more than most cases do.
# The suites are listed when ctest starts (the program is built by then);
# a program that cannot list them becomes one failing test.
#
# Included by ctest (through the include file written below) with EXE, TARGET,
# LABELS, WORKDIR, ENVIRONMENT (the target's MOX_TEST_ENVIRONMENT property,
# a list of NAME=VALUE) and MOX_SUITE_LISTING set, it lists the suites and adds the tests.

if(MOX_SUITE_LISTING)
  execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing
                  RESULT_VARIABLE status TIMEOUT 60 WORKING_DIRECTORY "${WORKDIR}")
  if(NOT status EQUAL 0)
    add_test("${TARGET}/LISTING" "${EXE}" --gtest_list_tests)
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suite lines end in '.', with "  # TypeParam = ..." after typed suites.
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      add_test("${TARGET}/${suite}" "${EXE}" "--gtest_filter=${suite}.*")
      set_tests_properties("${TARGET}/${suite}" PROPERTIES LABELS "${LABELS}"
                           WORKING_DIRECTORY "${WORKDIR}")
      if(ENVIRONMENT)
        set_tests_properties("${TARGET}/${suite}" PROPERTIES ENVIRONMENT "${ENVIRONMENT}")
      endif()
      # Suites that start X servers of their own ("...OnDisplay") run one at
      # a time: a server picking a free display can race another's start.
      if(suite MATCHES "OnDisplay$")
        set_tests_properties("${TARGET}/${suite}" PROPERTIES RESOURCE_LOCK xserver)
      endif()
    endif()
  endforeach()
  return()
endif()

set(MOX_SUITE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(mox_suite_tests target labels)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(EXE \"$<TARGET_FILE:${target}>\")
set(TARGET \"${target}\")
set(LABELS \"${labels}\")
set(WORKDIR \"${CMAKE_CURRENT_BINARY_DIR}\")
set(ENVIRONMENT \"$<TARGET_PROPERTY:${target},MOX_TEST_ENVIRONMENT>\")
set(MOX_SUITE_LISTING ON)
include(\"${MOX_SUITE_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
