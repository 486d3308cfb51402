# `cpack -G DEB` (make package): one Debian package of everything install.cmake installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME csv2vinorel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Csv2Vinorel maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Palm wine cellar converter between PDB and CSV files")
# Debian wants the lines of the long description within 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Csv2Vinorel moves the bottle list of a Palm OS wine-cellar application\n"
  "between its database file (PDB, type BOTL, creator VNRL) and a CSV file\n"
  "for a spreadsheet, both ways, with the CSV header in French or English.\n"
  "Every step, every row left out and every problem shows in the message\n"
  "list.\n"
  "\n"
  "The package holds the Qt window csv2vinorel and the command-line tool\n"
  "csv2vinorel-cli for scripts, both over the same conversion core.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CSV2VINOREL_MAINTAINER "Csv2Vinorel maintainers <maintainers@users.noreply.c-seed-82ad246a.example>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CSV2VINOREL_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
