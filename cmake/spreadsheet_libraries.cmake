# Finds zlib and expat for the spreadsheet library. The cross builds get them from
# scripts/cross-libraries, whose folder CSV2VINOREL_LIBRARIES names; the toolchains look for
# libraries under their root paths only, so the folder is one of those too.
set(CSV2VINOREL_LIBRARIES "" CACHE PATH "Folder with the cross build's zlib and expat")
if(CSV2VINOREL_LIBRARIES)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${CSV2VINOREL_LIBRARIES})
  list(PREPEND CMAKE_PREFIX_PATH ${CSV2VINOREL_LIBRARIES})
endif()
# The Windows programs are linked statically: zlib's import library would ask for its DLL.
if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)
find_package(EXPAT REQUIRED)
if(WIN32)
  # Without it expat.h declares its functions as imported from a DLL.
  set_property(TARGET EXPAT::EXPAT APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
endif()
add_subdirectory(src/spreadsheet)
