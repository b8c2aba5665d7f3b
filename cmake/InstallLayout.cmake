# Where `cmake --install` puts things. By default the GNU layout under the prefix: the program and
# tavorix4-register in bin/, the error-text library and the help file together in lib/tavorix4/,
# apart from the program. The Debian package (TAVORIX4_DEBIAN_PACKAGE, made by scripts/package.sh)
# follows the Filesystem Hierarchy Standard for games instead: the programs in /usr/games, the
# library and the help file in the package's own /usr/lib/games/tavorix4.
include(GNUInstallDirs)
option(TAVORIX4_DEBIAN_PACKAGE "Lay the installation out for the Debian package" OFF)
if(WIN32)
  # On Windows everything goes into one folder, the program's, as the ZIP holds it.
  set(CMAKE_INSTALL_BINDIR .)
  set(TAVORIX4_COMPONENT_DIR .)
elseif(TAVORIX4_DEBIAN_PACKAGE)
  set(CMAKE_INSTALL_BINDIR games)
  set(TAVORIX4_COMPONENT_DIR lib/games/tavorix4)
else()
  set(TAVORIX4_COMPONENT_DIR ${CMAKE_INSTALL_LIBDIR}/tavorix4)
endif()
if(IS_ABSOLUTE "${TAVORIX4_COMPONENT_DIR}")
  set(TAVORIX4_COMPONENT_FULL_DIR ${TAVORIX4_COMPONENT_DIR})
else()
  set(TAVORIX4_COMPONENT_FULL_DIR ${CMAKE_INSTALL_PREFIX}/${TAVORIX4_COMPONENT_DIR})
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(TAVORIX4_INSTALL_FULL_BINDIR ${CMAKE_INSTALL_BINDIR})
else()
  set(TAVORIX4_INSTALL_FULL_BINDIR ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
endif()
