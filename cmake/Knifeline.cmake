# Shared build helpers: one static library per folder, one test program per
# test folder, with the project's warnings and include root.

add_library(knifeline_options INTERFACE)
target_compile_options(knifeline_options INTERFACE -Wall -Wextra)
configure_file(${PROJECT_SOURCE_DIR}/cmake/knifeline_source_dir.h.in
  ${PROJECT_BINARY_DIR}/generated/knifeline_source_dir.h @ONLY)
target_include_directories(knifeline_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_compile_definitions(knifeline_options INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)

# knifeline_library(NAME SOURCES a.cpp b.cpp DEPS lib...)
function(knifeline_library NAME)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(A_SOURCES)
    add_library(${NAME} STATIC ${A_SOURCES})
    target_link_libraries(${NAME} PUBLIC knifeline_options ${A_DEPS})
  else()
    add_library(${NAME} INTERFACE)
    target_link_libraries(${NAME} INTERFACE knifeline_options ${A_DEPS})
  endif()
endfunction()

# knifeline_test(NAME SOURCES a_test.cpp DEPS lib... [LABELS x])
# Each test case becomes its own CTest entry, so ctest -j spreads them over cores.
function(knifeline_test NAME)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${NAME} ${A_SOURCES})
  target_link_libraries(${NAME} PRIVATE knifeline_options ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${A_LABELS}" ENVIRONMENT "KNIFELINE_TEST=1")
endfunction()

# knifeline_bench(NAME SOURCES a_bench.cpp DEPS lib...)
function(knifeline_bench NAME)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${NAME} ${A_SOURCES})
  target_link_libraries(${NAME} PRIVATE knifeline_options ${A_DEPS} benchmark::benchmark)
endfunction()
