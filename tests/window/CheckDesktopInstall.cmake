# Stages an install of the build BUILD under STAGE with the prefix /usr, as a package does, and
# checks that the desktop entry and the icon are there: the entry starts the installed program in
# its window and names the installed icon, and the desktop's own check (VALIDATE, when given)
# finds nothing wrong with it.
file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(entry "${STAGE}/usr/share/applications/tavorix4.desktop")
file(READ "${entry}" text)
foreach(line "Name=Tavorix4" "Name[ja]=" "Comment[ja]=" "Icon=tavorix4" "StartupWMClass=Q7R2CLASS"
             "Exec=/usr/bin/Tavorix4\n")
  string(FIND "${text}" "\n${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} has no line ${line}:\n${text}")
  endif()
endforeach()
foreach(file bin/Tavorix4 share/icons/hicolor/16x16/apps/tavorix4.png
             share/icons/hicolor/48x48/apps/tavorix4.png
             share/icons/hicolor/256x256/apps/tavorix4.png
             share/icons/hicolor/scalable/apps/tavorix4.svg)
  if(NOT EXISTS "${STAGE}/usr/${file}")
    message(FATAL_ERROR "not installed: /usr/${file}")
  endif()
endforeach()
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  if(NOT result EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
  endif()
endif()
file(REMOVE_RECURSE "${STAGE}")
