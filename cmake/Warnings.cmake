# Warnings every target of the project compiles with. clang (the fuzzing build) has no -Wshadow=local.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(LEAPRUN_SHADOW_WARNING -Wshadow=local)
else()
  set(LEAPRUN_SHADOW_WARNING "")
endif()
set(LEAPRUN_WARNINGS -Wall -Wextra -Wpedantic ${LEAPRUN_SHADOW_WARNING} -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)
# CI builds with LEAPRUN_WERROR on, so that no warning lands. Third-party headers come in as system includes (imported
# targets and /usr/include) and never trip it.
if(LEAPRUN_WERROR)
  list(APPEND LEAPRUN_WARNINGS -Werror)
endif()
