# Warnings every target of the project compiles with. clang (the fuzzing build) has no -Wshadow=local.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(LEAPRUN_SHADOW_WARNING -Wshadow=local)
else()
  set(LEAPRUN_SHADOW_WARNING "")
endif()
set(LEAPRUN_WARNINGS -Wall -Wextra -Wpedantic ${LEAPRUN_SHADOW_WARNING} -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)
