# Our own code builds with warnings on; libraries come in as system includes. Warnings become errors
# only where asked (the debug and asan presets that CI runs), so a plain configure with another
# compiler or optimisation level still builds when that compiler warns about something new.
option(ORVANE_WARNINGS_AS_ERRORS "Treat compiler warnings in our own code as errors" OFF)
function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(ORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
