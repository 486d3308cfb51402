# One list of warnings, applied to each of our targets; errors in our own builds only, so that a
# packager's build with another compiler never fails on a new warning.
option(CSV2VINOREL_WERROR "Treat warnings as errors" OFF)

set(CSV2VINOREL_WARNINGS
  -Wall -Wextra -Wpedantic
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
# MinGW's GCC checks printf patterns against msvcrt's printf, which lacks %zu, while the program
# uses MinGW's own C99 printf (libstdc++ asks for it): the other builds check the patterns.
if(MINGW)
  list(APPEND CSV2VINOREL_WARNINGS -Wno-format)
endif()
if(CSV2VINOREL_WERROR)
  list(APPEND CSV2VINOREL_WARNINGS -Werror)
endif()

function(csv2vinorel_warnings target)
  target_compile_options(${target} PRIVATE ${CSV2VINOREL_WARNINGS})
endfunction()
