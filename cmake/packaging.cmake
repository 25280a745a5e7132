# The package's maintainer is whoever packs it, as Debian's own tools take it: DEBFULLNAME and
# DEBEMAIL when they are set, otherwise the committer of the checkout being packed. The project has
# no address of its own to put there, and lintian refuses a made-up one.
if(NOT AVILO_PACKAGE_MAINTAINER)
  if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    string(STRIP "${maintainer}" maintainer)
  else()
    execute_process(COMMAND git log -1 "--format=%cn <%ce>" WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE maintainer OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(maintainer STREQUAL "")
    message(WARNING "No maintainer for the Debian package: set DEBFULLNAME and DEBEMAIL, "
                    "or -DAVILO_PACKAGE_MAINTAINER=\"Name <address>\", before `cpack -G DEB`.")
  endif()
  set(AVILO_PACKAGE_MAINTAINER "${maintainer}" CACHE STRING "The Maintainer field of the Debian package")
endif()

# The package's changelog, compressed as Debian keeps it.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9n -c changelog > changelog.gz
                   WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/avilowin)

# The Debian package: `cpack -G DEB` in the build folder packs what `cmake --install` installs,
# under /usr, with the programs stripped and the shared libraries' packages computed by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME avilowin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR AviloWin)
set(CPACK_PACKAGE_CONTACT ${AVILO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flight simulator for a radio-controlled model aeroplane")
# One string: set() with several would make a list, whose ";" would begin the lines of the
# package's description.
set(CPACK_PACKAGE_DESCRIPTION
    "You stand on the airfield and fly the model with a joystick, a gamepad, a USB
transmitter or the keyboard; your eye stays where you stand and turns to keep
the model in view. A trainer, a glider and a racer come as plain text plane
files, and the avilo command-line tool checks, measures and plots a plane file
before it is flown.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/programs_to_games.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The face the texts are drawn in comes from this package's file (src/platform/qt/text_font.h).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${AVILO_PACKAGE_MAINTAINER})
include(CPack)
