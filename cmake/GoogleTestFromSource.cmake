# GoogleTest and GoogleMock for a cross build: compiled for the target from Debian's sources
# (package googletest), since the packaged libraries are built for the build machine only. Gives
# the same target names as find_package(GTest): GTest::gtest, GTest::gtest_main, GTest::gmock,
# GTest::gmock_main.
set(TAVORIX4_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources for cross builds")
if(NOT EXISTS ${TAVORIX4_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TAVORIX4_GOOGLETEST_SOURCE}: scripts/deps.sh windows")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# GoogleTest's own sources are not held to this project's warning flags.
get_directory_property(tavorix_saved_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${TAVORIX4_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${tavorix_saved_compile_options}")
# GoogleTest's own build names them GTest::gtest and so on.
if(NOT TARGET GTest::gmock_main)
  message(FATAL_ERROR "GoogleTest's sources in ${TAVORIX4_GOOGLETEST_SOURCE} define no GTest:: targets")
endif()
