# One library target per top-level folder, built from every source below it.
# leaprun_library(<folder> [PUBLIC deps...])
function(leaprun_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${LEAPRUN_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# One GoogleTest program per folder under tests/, built from every source in it.
# leaprun_tests(<folder> [deps...] [EXCEPT folders...]); tests/engine/core becomes engine_core_tests. The folders
# after EXCEPT hold programs of their own and are left out. LEAPRUN_TEST_PROPERTIES_<name>,
# when set, adds ctest properties to every test of the program.
function(leaprun_tests folder)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(nested ${ARG_EXCEPT})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${nested}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name ${folder})
  add_executable(${name}_tests ${sources})
  target_compile_options(${name}_tests PRIVATE ${LEAPRUN_WARNINGS})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_tests PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE LEAPRUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LEAPRUN_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${LEAPRUN_TEST_PROPERTIES_${name}})
endfunction()
