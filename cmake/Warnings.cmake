# Warnings every target of the project compiles with.
set(LEAPRUN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)
# CI builds with LEAPRUN_WERROR on, so that no warning lands. Third-party headers come in as system includes (imported
# targets and /usr/include) and never trip it.
if(LEAPRUN_WERROR)
  list(APPEND LEAPRUN_WARNINGS -Werror)
endif()
