# One list of warnings, applied to each of our targets, all of them errors.
set(CSV2VINOREL_WARNINGS
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

function(csv2vinorel_warnings target)
  target_compile_options(${target} PRIVATE ${CSV2VINOREL_WARNINGS})
endfunction()
