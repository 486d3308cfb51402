# What `cmake --install` puts where: the two programs, the menu entry with its icons and AppStream
# data, the man pages, the bash completion and the documents, at the GNU places under
# CMAKE_INSTALL_PREFIX.
include(GNUInstallDirs)
# The documents' folder is named after the package, which is lower case, unless one was chosen.
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/csv2vinorel)
endif()

set(CSV2VINOREL_APPSTREAM_ID io.github.csv2vinorel.csv2vinorel)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(artwork ${PROJECT_SOURCE_DIR}/src/gui/resources)
set(generated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS csv2vinorel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The bash completion goes where bash-completion looks for it: the completionsdir it tells pkg-config,
# taken under this prefix, else its usual place under the data folder.
set(CSV2VINOREL_BASH_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_program(PKG_CONFIG_PROGRAM pkg-config)
if(PKG_CONFIG_PROGRAM)
  execute_process(
    COMMAND ${PKG_CONFIG_PROGRAM} --define-variable=prefix=${CMAKE_INSTALL_PREFIX}
      --variable=completionsdir bash-completion
    OUTPUT_VARIABLE completions_dir OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE completions_status ERROR_QUIET)
  # Relative to the prefix, so that the package installs it under its own.
  if(completions_status EQUAL 0 AND completions_dir MATCHES "^${CMAKE_INSTALL_PREFIX}/(.+)$")
    set(CSV2VINOREL_BASH_COMPLETIONS_DIR ${CMAKE_MATCH_1})
  endif()
endif()
install(FILES ${packaging}/csv2vinorel-cli.bash-completion
  DESTINATION ${CSV2VINOREL_BASH_COMPLETIONS_DIR} RENAME csv2vinorel-cli)

# Debian wants man pages and the changelog compressed with gzip -9n (no name, no time stamp), so
# that two builds of one version give the same bytes.
function(csv2vinorel_gzip output input)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${input} > ${output}
    DEPENDS ${input}
    VERBATIM)
endfunction()

set(compressed)
set(man_pages csv2vinorel-cli)
if(CSV2VINOREL_GUI)
  list(APPEND man_pages csv2vinorel)
endif()
foreach(page ${man_pages})
  configure_file(${packaging}/${page}.1.in ${generated}/${page}.1 @ONLY)
  csv2vinorel_gzip(${generated}/${page}.1.gz ${generated}/${page}.1)
  list(APPEND compressed ${generated}/${page}.1.gz)
  install(FILES ${generated}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The changelog names the version it describes; a release must not ship another one's notes.
file(STRINGS ${packaging}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^csv2vinorel \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}', "
    "not with an entry for version ${PROJECT_VERSION}")
endif()
csv2vinorel_gzip(${generated}/changelog.gz ${packaging}/changelog)
list(APPEND compressed ${generated}/changelog.gz)
add_custom_target(compressed_documents ALL DEPENDS ${compressed})

install(FILES
    ${PROJECT_SOURCE_DIR}/README.md
    ${PROJECT_SOURCE_DIR}/docs/user-guide.md
    ${PROJECT_SOURCE_DIR}/docs/command-line.md
    ${PROJECT_SOURCE_DIR}/docs/formats.md
    ${packaging}/copyright
    ${generated}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(CSV2VINOREL_GUI)
  install(TARGETS csv2vinorel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${packaging}/csv2vinorel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging}/${CSV2VINOREL_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  file(GLOB icon_sizes CONFIGURE_DEPENDS RELATIVE ${artwork} ${artwork}/icon-*.png)
  foreach(icon ${icon_sizes})
    string(REGEX REPLACE "^icon-([0-9]+)\\.png$" "\\1" size ${icon})
    install(FILES ${artwork}/${icon}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME csv2vinorel.png)
  endforeach()
  install(FILES ${artwork}/icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME csv2vinorel.svg)
endif()
