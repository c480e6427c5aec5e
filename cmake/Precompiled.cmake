# Unity batches, so that the standard library, Qt and GoogleTest are parsed once per batch of
# sources rather than once per file, and optional precompiled headers (ZENTILE_PCH). With them two
# headers are made per build folder: one for the layer libraries, the programs and the benchmarks
# (zentile_pch), one for the test programs (zentile_test_pch); every other target reuses one of
# them. Reuse needs identical compile flags, so every layer compiles with the same Qt modules
# (zentile_library links them all) and Qt Test's absolute-path definitions are dropped (they also
# defeat ccache across checkouts).

set(ZENTILE_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <set> <string> <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>
  <QByteArray> <QDebug> <QHash> <QImage> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue>
  <QList> <QLoggingCategory> <QObject> <QPainter> <QPixmap> <QString> <QStringList> <QTimer>
  <QVariant> <QWidget>)
set(ZENTILE_TEST_PCH_HEADERS ${ZENTILE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h> <QApplication>
  <QSignalSpy> <QTest>)

# The Qt modules every layer compiles against (see above).
set(ZENTILE_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::DBus)

# Only QFINDTESTDATA reads these, and no test does.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
# Qt Test's header reads this one (for printers of network types, which no test uses): where one
# test program links Qt Network, GCC would refuse the shared test header.
set_property(TARGET Qt6::Network PROPERTY INTERFACE_COMPILE_DEFINITIONS "")

set(ZENTILE_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZENTILE_UNITY_BATCH})
# Off by default, where ccache serves (it caches no unit that uses one unless told to). CI, without
# a cache, switches them on for both builds (scripts/test): with GCC 12 a small unit (a benchmark, a
# small test program) takes a third less time, a big batch about the same; clang reads them lazily,
# and a test batch of the sanitizer build takes some 30 % less CPU time.
option(ZENTILE_PCH "Compile with shared precompiled headers" OFF)
# Test programs need no optimisation: their code is assertions and template instantiations, and a
# test batch compiles a fifth to a third faster at -O0 than at -O1.
set(ZENTILE_TEST_CXX_FLAGS "-O0" CACHE STRING "Extra flags for the test programs")
separate_arguments(zentile_test_flags UNIX_COMMAND "${ZENTILE_TEST_CXX_FLAGS}")

if(ZENTILE_PCH)
  set(stub "${CMAKE_BINARY_DIR}/stubs/zentile_pch.cpp")
  file(WRITE "${stub}" "// Owns the precompiled header the layers share.\n")
  add_library(zentile_pch OBJECT "${stub}")
  target_link_libraries(zentile_pch PRIVATE ${ZENTILE_QT_LIBS} Threads::Threads)
  target_precompile_headers(zentile_pch PRIVATE ${ZENTILE_PCH_HEADERS})
endif()

# zentile_use_pch(<target> [TEST]): reuse the shared precompiled header and compile in batches.
function(zentile_use_pch target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(ARG_TEST)
    if(ZENTILE_PCH AND NOT TARGET zentile_test_pch)
      set(stub "${CMAKE_BINARY_DIR}/stubs/zentile_test_pch.cpp")
      file(WRITE "${stub}" "// Owns the precompiled header the test programs share.\n")
      add_library(zentile_test_pch OBJECT "${stub}")
      target_link_libraries(zentile_test_pch PRIVATE GTest::gtest GTest::gmock Qt6::Test ${ZENTILE_QT_LIBS}
        Threads::Threads)
      target_compile_options(zentile_test_pch PRIVATE ${zentile_test_flags})
      target_precompile_headers(zentile_test_pch PRIVATE ${ZENTILE_TEST_PCH_HEADERS})
    endif()
    target_compile_options(${target} PRIVATE ${zentile_test_flags})
    if(ZENTILE_PCH)
      target_precompile_headers(${target} REUSE_FROM zentile_test_pch)
    endif()
  elseif(ZENTILE_PCH)
    target_precompile_headers(${target} REUSE_FROM zentile_pch)
  endif()
  get_target_property(type ${target} TYPE)
  if(ZENTILE_PCH AND type STREQUAL "EXECUTABLE")
    # A program's moc file is all but empty (its classes are the layers'); the header would cost
    # it some 2.5 s of loading for nothing, in each of the 150-odd test and benchmark programs.
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
endfunction()
