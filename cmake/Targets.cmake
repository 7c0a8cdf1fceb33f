# Each folder under src/ is one library built from every source file below it, so a new file needs
# no CMake edit. Dependencies are listed explicitly: a wrong include fails the build.
function(caboose_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(caboose_${name} STATIC ${sources})
    target_include_directories(caboose_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(caboose_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(caboose_${name} INTERFACE)
    target_include_directories(caboose_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(caboose_${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(caboose::${name} ALIAS caboose_${name})
  set_property(GLOBAL APPEND PROPERTY CABOOSE_LAYER_TARGETS caboose_${name})
endfunction()

# One test executable per folder under tests/, from every source file below it.
function(caboose_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_definitions(test_${name} PRIVATE
    CABOOSE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CABOOSE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
