# Optimisation of the optimised build types (RelWithDebInfo, the default, and Release): -O3 in place of -O2.
# Floating-point semantics stay the compiler's defaults for the base x86-64 target: no -ffast-math, no -march, no FMA
# contraction, so a race comes out bit for bit the same at either level. The fuzzing build keeps its own flags.
if(NOT LEAPRUN_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  foreach(config RELWITHDEBINFO RELEASE)
    foreach(lang C CXX)
      string(REGEX REPLACE "(^| )-O[0-9s]( |$)" "\\1-O3\\2" CMAKE_${lang}_FLAGS_${config} "${CMAKE_${lang}_FLAGS_${config}}")
    endforeach()
  endforeach()
  # GCC 12 inlines std::string's copies deeper at -O3 and then warns of overlaps that cannot happen, from inside
  # libstdc++'s own headers (GCC bugs 105329 and 105651, mended in GCC 13).
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND LEAPRUN_WARNINGS $<$<CONFIG:RelWithDebInfo,Release>:-Wno-restrict>)
  endif()
endif()
