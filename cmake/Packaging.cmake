# What is installed for users beside the programs: the manual pages, in English and Japanese, and,
# for the Debian package (TAVORIX4_DEBIAN_PACKAGE, see cmake/InstallLayout.cmake), the package's own
# files and the CPack rules that make the package from a release build (scripts/package.sh). A
# Windows build makes a ZIP instead (cmake/PackagingWindows.cmake).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/PackagingWindows.cmake)
  return()
endif()

# The date of this version, for the manual pages and the package's changelog.
set(TAVORIX4_RELEASE_DATE 2026-12-18)
set(TAVORIX4_RELEASE_DATE_RFC2822 "Fri, 18 Dec 2026 12:00:00 +0000")
set(TAVORIX4_MAN_DATE ${TAVORIX4_RELEASE_DATE})

# Each page is filled in (version, date, the directory of the library and help file); a Japanese
# one is made ready for groff's line breaking; then each is compressed as Debian wants it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(gzip_file Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/gzip-n.py)
set(man_pages)
foreach(page Tavorix4.6 tavorix4-register.6 ja/Tavorix4.6 ja/tavorix4-register.6)
  set(filled ${CMAKE_BINARY_DIR}/man/${page})
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page} ${filled} @ONLY)
  if(page MATCHES "^ja/")
    set(broken ${filled}.breaks)
    add_custom_command(OUTPUT ${broken}
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/data/man/cjk-breaks.py ${filled} ${broken}
      DEPENDS ${filled} ${CMAKE_SOURCE_DIR}/data/man/cjk-breaks.py
      VERBATIM)
    set(filled ${broken})
  endif()
  get_filename_component(name ${page} NAME)
  get_filename_component(language ${page} DIRECTORY)
  set(section_dir man6)
  if(language)
    set(section_dir ${language}/man6)
  endif()
  set(compressed ${CMAKE_BINARY_DIR}/man/${section_dir}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/${section_dir}
    COMMAND ${gzip_file} ${filled} ${compressed}
    DEPENDS ${filled} ${CMAKE_SOURCE_DIR}/cmake/gzip-n.py
    COMMENT "Making the manual page ${page}"
    VERBATIM)
  list(APPEND man_pages ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${section_dir})
endforeach()
add_custom_target(tavorix_man_pages ALL DEPENDS ${man_pages})

if(NOT TAVORIX4_DEBIAN_PACKAGE)
  return()
endif()

# The package's own files: the settings for every user, naming the directory of the library and
# the help file (a configuration file of the package, kept when the user changed it), the
# copyright and the changelog.
set(TAVORIX4_PACKAGE_MAINTAINER
    "Tavorix4 maintainers <maintainers@users.noreply.c-seed-dbb55cb8.example>"
    CACHE STRING "The Debian package's maintainer")
set(package_dir ${CMAKE_BINARY_DIR}/debian)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/settings.in ${package_dir}/settings @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in ${package_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${package_dir}/changelog.gz
  COMMAND ${gzip_file} ${package_dir}/changelog ${package_dir}/changelog.gz
  DEPENDS ${package_dir}/changelog
  VERBATIM)
add_custom_target(tavorix_package_files ALL DEPENDS ${package_dir}/changelog.gz)

set(settings_dir ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/tavorix4)
install(FILES ${package_dir}/settings DESTINATION ${settings_dir})
file(WRITE ${package_dir}/conffiles "${settings_dir}/settings\n")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${package_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tavorix4)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavorix4)
set(CPACK_PACKAGE_VENDOR "the Tavorix4 developers")
set(CPACK_PACKAGE_CONTACT ${TAVORIX4_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws its grid in IPAGothic, whose half-width characters are exactly half a cell;
# without it the window falls back to another font with a warning. The terminal's description is
# read with the terminfo library, loaded when a terminal is used; without it every terminal is
# taken to address its cursor.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, libtinfo6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${package_dir}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Japanese name-compatibility fortune teller
Type a man's name and a woman's name in hiragana: Tavorix4 folds small kana
into large ones, turns every kana into a digit by its vowel column and adds
the digits pair by pair, modulo 10, showing each row as one line of a
pyramid, until the couple's love success rate remains.
.
It runs in a text window of 80 x 24 characters: a window of its own on the
desktop (with the desktop's Japanese input method), the terminal, or from a
pipe, and explains its error reports from its own error-text library.")
include(CPack)
