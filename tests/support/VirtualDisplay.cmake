# The virtual X display and the Japanese input user for tests of real windows
# (tests/support/VirtualDisplay.h, JapaneseInputUser.h), as the library tavorix_virtual_display, and
# their own tests. Built where the X11 and zlib headers are; the tests skip themselves where Xvfb,
# xdotool, xclip or the input method is missing (scripts/deps.sh desktop-test installs them all).
find_package(X11)
find_package(ZLIB)
if(X11_FOUND AND ZLIB_FOUND)
  add_library(tavorix_virtual_display STATIC
    ${CMAKE_SOURCE_DIR}/tests/support/VirtualDisplay.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/PngPicture.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/JapaneseInputUser.cpp
  )
  target_include_directories(tavorix_virtual_display PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tavorix_virtual_display PUBLIC tavorix_child_process X11::X11 ZLIB::ZLIB)

  add_executable(virtual_display_tests ${CMAKE_SOURCE_DIR}/tests/support/VirtualDisplayTest.cpp)
  target_link_libraries(virtual_display_tests PRIVATE
    tavorix_virtual_display GTest::gtest GTest::gtest_main)
  target_compile_definitions(virtual_display_tests PRIVATE
    TAVORIX4_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # A GTK window to try the input method and window icons on, where GTK 3 is installed.
  find_package(PkgConfig)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(TAVORIX4_PROBE_GTK3 IMPORTED_TARGET gtk+-3.0)
  endif()
  if(TAVORIX4_PROBE_GTK3_FOUND)
    add_executable(probe_window ${CMAKE_SOURCE_DIR}/tests/support/ProbeWindow.c)
    target_link_libraries(probe_window PRIVATE PkgConfig::TAVORIX4_PROBE_GTK3)
    add_dependencies(virtual_display_tests probe_window)
    target_compile_definitions(virtual_display_tests PRIVATE
      TAVORIX4_PROBE_WINDOW="$<TARGET_FILE:probe_window>")
  endif()
  gtest_discover_tests(virtual_display_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
