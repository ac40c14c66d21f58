# Installing Quintrel as a Linux program: quintrel and qtcmd in bin/, the
# programs of the system in libexec/quintrel/, the manual file in
# share/quintrel/ and the manual pages in share/man/man1. The launcher finds
# the programs and the manual relative to its own location, so a moved prefix
# works, and it falls back to the build tree's bin/ when they are not there.
include(GNUInstallDirs)

set(QUINTREL_INSTALL_PROGRAMS_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quintrel)
set(QUINTREL_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quintrel)

# The launcher's setup of an installation: in the program table's library,
# so the tests can run it in-process too.
file(RELATIVE_PATH QT_PROGRAMS_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QUINTREL_INSTALL_PROGRAMS_DIR})
file(RELATIVE_PATH QT_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QUINTREL_INSTALL_DATA_DIR})
target_sources(qtprogramtable PRIVATE ${CMAKE_SOURCE_DIR}/launcher/install.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/launcher/install.cpp PROPERTIES COMPILE_DEFINITIONS
  "QUINTREL_PROGRAMS_FROM_BIN=\"${QT_PROGRAMS_FROM_BIN}\";QUINTREL_DATA_FROM_BIN=\"${QT_DATA_FROM_BIN}\"")

# The two commands a user runs, and the programs of the system from the same
# program list that builds them: a program added there is installed too.
install(TARGETS quintrel qtcmd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(prog ${QUINTREL_PROGRAMS})
  install(TARGETS qt${prog}_bin RUNTIME DESTINATION ${QUINTREL_INSTALL_PROGRAMS_DIR})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/bin/qthelp.manual DESTINATION ${QUINTREL_INSTALL_DATA_DIR})

# The manual pages, compressed as Debian keeps them.
set(QT_MAN_PAGES quintrel.1 qtcmd.1)
find_program(QT_GZIP gzip)
foreach(page ${QT_MAN_PAGES})
  if(QT_GZIP)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${QT_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
      DEPENDS ${CMAKE_SOURCE_DIR}/man/${page})
    list(APPEND QT_MAN_FILES ${CMAKE_BINARY_DIR}/man/${page}.gz)
  else()
    list(APPEND QT_MAN_FILES ${CMAKE_SOURCE_DIR}/man/${page})
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${QT_MAN_FILES})
install(FILES ${QT_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Maintainer of the Debian package and of its changelog entries: set it
# when configuring (-DQUINTREL_MAINTAINER="Name <address>") for a package
# that is published; the default names the project at a placeholder domain.
set(QUINTREL_MAINTAINER "The Quintrel developers <quintrel@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")
# A build directory configured before keeps the old default, which lintian
# refuses (an address on localhost).
if(QUINTREL_MAINTAINER STREQUAL "Quintrel developers <quintrel@localhost>")
  set(QUINTREL_MAINTAINER "The Quintrel developers <quintrel@example.org>" CACHE STRING
      "The Maintainer field of the Debian package" FORCE)
endif()

# The documentation a Debian package carries in share/doc/quintrel: the
# licence of LICENSE as a machine-readable copyright file, and the changelog
# (compressed, as Debian keeps it).
set(QUINTREL_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quintrel)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE QT_LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
if(NOT QT_LICENSE MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the licence text")
endif()
set(QT_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
# The licence text as the paragraph of a License field: every line indented
# by one blank, an empty line written as " .".
string(STRIP "${CMAKE_MATCH_2}" QT_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" QT_LICENSE_TEXT "${QT_LICENSE_TEXT}")
string(REPLACE "\n" "\n " QT_LICENSE_PARAGRAPH " ${QT_LICENSE_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
if(QT_GZIP)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND ${QT_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog)
  set(QT_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
else()
  set(QT_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog)
endif()
add_custom_target(package_docs ALL DEPENDS ${QT_CHANGELOG})
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${QT_CHANGELOG} DESTINATION ${QUINTREL_INSTALL_DOC_DIR})

# The Debian package: cpack -G DEB in the build directory. Its Depends come
# from the libraries the binaries were linked with (libsodium), read by
# dpkg-shlibdeps, and the packages of the libraries loaded when first needed
# (CUPS, and the sound server's client when the build found it), which
# dpkg-shlibdeps cannot see: found here from the library files.
set(QT_LOADED_LIBRARIES libcups.so.2)
if(PULSE_SIMPLE_FOUND)
  list(APPEND QT_LOADED_LIBRARIES libpulse-simple.so.0)
endif()
find_program(QT_DPKG_QUERY dpkg-query)
set(QT_LOADED_PACKAGES)
foreach(lib ${QT_LOADED_LIBRARIES})
  string(MAKE_C_IDENTIFIER ${lib} lib_var)
  find_library(QT_FILE_${lib_var} NAMES ${lib})
  if(QT_DPKG_QUERY AND QT_FILE_${lib_var})
    execute_process(COMMAND ${QT_DPKG_QUERY} -S ${QT_FILE_${lib_var}} OUTPUT_VARIABLE owner
                    RESULT_VARIABLE found ERROR_QUIET)
    string(REGEX MATCH "^[^:, ]+" package "${owner}")
    if(found EQUAL 0 AND package)
      list(APPEND QT_LOADED_PACKAGES ${package})
    endif()
  endif()
endforeach()
list(JOIN QT_LOADED_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_PACKAGE_NAME quintrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu and utility shell in an 80x25 colour text screen")
set(CPACK_PACKAGE_CONTACT ${QUINTREL_MAINTAINER})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description in lines of a control file (CPack indents them).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quintrel is a menu shell for one user in the terminal: a numbered menu of"
  "programs on ten pages, with a file manager, memo pad, alarms, a timer and"
  "spooler, a user log, a screen saver, a password lock, a manual viewer and a"
  "batch file builder, on a DOS-like platform of its own with drive letters"
  "over host directories and a DOS-compatible command processor (qtcmd).")
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  set(CPACK_STRIP_FILES ON)
endif()
include(CPack)
