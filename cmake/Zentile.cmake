# zentile_library(<target> <dir> [EXCLUDE paths...] [LIBS libs...])
# One library per layer (static unless ZENTILE_SHARED_LIBS) made of every .cpp under <dir>, so that adding a file needs no
# CMake edit. EXCLUDE drops sub-folders or files (relative to the source root).
function(zentile_library target dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${ex}(/|$)")
  endforeach()
  if(NOT sources)
    set(stub "${CMAKE_BINARY_DIR}/stubs/${target}.cpp")
    file(WRITE "${stub}" "// ${target} has no sources yet.\n")
    set(sources "${stub}")
  endif()
  add_library(${target} ${ZENTILE_LIBRARY_TYPE} ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${ZENTILE_GENERATED_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} ${ZENTILE_QT_LIBS})
  zentile_use_pch(${target})
endfunction()

# zentile_program(<name> <main.cpp> <bundle dir> <resources dir> LIBS ...)
# Builds <bundle>/Contents/MacOS/<name> with Contents/Resources copied and an Info file.
function(zentile_program name main bundle resources)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  string(MAKE_C_IDENTIFIER "${name}" target)
  set(target "program_${target}")
  add_executable(${target} ${main})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  zentile_use_pch(${target})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "${name}"
    RUNTIME_OUTPUT_DIRECTORY "${bundle}/Contents/MacOS")
  file(MAKE_DIRECTORY "${bundle}/Contents/Resources")
  if(name STREQUAL "Zentile")
    zentile_write_info("${bundle}" "${ZENTILE_BUNDLE_ID}" "${name}")
    zentile_write_desktop_entry("${bundle}" "${ZENTILE_BUNDLE_ID}" "${name}"
      "Find, switch and arrange the windows of every application")
  else()
    zentile_write_info("${bundle}" "${ZENTILE_PREFS_BUNDLE_ID}" "${name}")
    zentile_write_desktop_entry("${bundle}" "${ZENTILE_PREFS_BUNDLE_ID}" "${name}" "Change Zentile's settings")
  endif()
  add_custom_target(${target}_resources ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${resources}" "${bundle}/Contents/Resources")
  add_dependencies(${target} ${target}_resources)
endfunction()

# How ctest runs a test program's cases. 0: one process per case (ctest learns the cases when it
# runs them; a failure is a ctest test of its own). N > 0: each program runs as N processes (ctest
# tests <program>/<i>), GoogleTest's shards of its cases: where starting a process dominates (~1 s
# per start under the sanitizers) that saves most of the time; a failing case is named in its
# shard's output (ctest --output-on-failure).
set(ZENTILE_TEST_SHARDS 0 CACHE STRING "Processes per test program (0: one per test case)")

# zentile_tests(<target> <dir> LABEL <label> [RECURSE] [PATTERN glob] [EXCLUDE regex] [X11] LIBS ...
#   [SHARD_FACTOR n] [PROPERTIES ctest properties...])
# One test program per folder and kind (with RECURSE, its sub-folders too). X11: its tests need an X display. One process per case
# uses the caller's (DISPLAY), which they take in turns; each shard has one of its own (Xvfb and
# openbox, and a session bus: scripts/lib/own-x-session), so shards run side by side. SHARD_FACTOR:
# n times ZENTILE_TEST_SHARDS shards, for a program whose cases mostly wait, so that its shards do
# not outlast the rest of the suite.
function(zentile_tests target dir)
  cmake_parse_arguments(ARG "X11;RECURSE" "LABEL;PATTERN;EXCLUDE;SHARD_FACTOR" "LIBS;PROPERTIES" ${ARGN})
  if(NOT ARG_PATTERN)
    set(ARG_PATTERN "*_test.cpp")
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${ARG_PATTERN}")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${ARG_PATTERN}")
  endif()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE zentile_test_support ${ARG_LIBS})
  zentile_use_pch(${target} TEST)
  if(ZENTILE_TEST_SHARDS GREATER 0)
    set(launcher "")
    set(cost 0)
    if(ARG_X11)
      set(launcher "${PROJECT_SOURCE_DIR}/scripts/lib/own-x-session")
      # The longest shards, mostly waiting on their display: started first, they overlap the rest.
      set(cost 100)
    endif()
    set(shards ${ZENTILE_TEST_SHARDS})
    if(ARG_SHARD_FACTOR)
      math(EXPR shards "${shards} * ${ARG_SHARD_FACTOR}")
    endif()
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${target}/${i} COMMAND ${launcher} $<TARGET_FILE:${target}>)
      # A shard runs many cases in turn: its bound is theirs together, not one case's.
      set_tests_properties(${target}/${i} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT 1800 COST ${cost}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${ARG_PROPERTIES})
      set_property(TEST ${target}/${i} APPEND PROPERTY ENVIRONMENT
        GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${i})
    endforeach()
  else()
    if(ARG_X11)
      list(APPEND ARG_PROPERTIES RESOURCE_LOCK x_display)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${ARG_PROPERTIES})
  endif()
endfunction()

# zentile_day_tests(<target> SOURCES ... DESKTOPS ... LIBS ...): the person's day, one ctest test
# per desktop (a GoogleTest case each), each on a display and session bus of its own, labelled as
# the other end-to-end scenarios. Started first (their cost): they are the longest single tests of
# the suite.
function(zentile_day_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DESKTOPS;LIBS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE zentile_test_support ${ARG_LIBS})
  zentile_use_pch(${target} TEST)
  foreach(desktop IN LISTS ARG_DESKTOPS)
    add_test(NAME ${target}/${desktop} COMMAND "${PROJECT_SOURCE_DIR}/scripts/lib/own-x-session"
      $<TARGET_FILE:${target}> --gtest_filter=ZentileDay.${desktop})
    set_tests_properties(${target}/${desktop} PROPERTIES LABELS x11_end_to_end TIMEOUT 600 COST 200
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
