# Installing Quintrel as a Linux program: quintrel and qtcmd in bin/, the
# programs of the system in libexec/quintrel/, the manual file in
# share/quintrel/ and the manual pages in share/man/man1. The launcher finds
# the programs and the manual relative to its own location, so a moved prefix
# works, and it falls back to the build tree's bin/ when they are not there.
include(GNUInstallDirs)

set(QUINTREL_INSTALL_PROGRAMS_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quintrel)
set(QUINTREL_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quintrel)

# The launcher's setup of an installation: linked with every program, so the
# tests can run it in-process too.
file(RELATIVE_PATH QT_PROGRAMS_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QUINTREL_INSTALL_PROGRAMS_DIR})
file(RELATIVE_PATH QT_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QUINTREL_INSTALL_DATA_DIR})
target_sources(qtprograms PRIVATE ${CMAKE_SOURCE_DIR}/launcher/install.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/launcher/install.cpp PROPERTIES COMPILE_DEFINITIONS
  "QUINTREL_PROGRAMS_FROM_BIN=\"${QT_PROGRAMS_FROM_BIN}\";QUINTREL_DATA_FROM_BIN=\"${QT_DATA_FROM_BIN}\"")
