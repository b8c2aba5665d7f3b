# The Windows ZIP, made by CPack from the cross build (scripts/package-win32.sh): one folder,
# Tavorix4-<version>-win64/, with Tavorix4.exe, the error-text library Q7R2ERR4.DLL, the help file
# Q7R2REF.HLP, tavorix4-register.exe and a short read-me, README.txt, in Windows's line ends.
set(readme ${CMAKE_BINARY_DIR}/packaging/README.txt)
file(READ ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in readme_text)
string(CONFIGURE "${readme_text}" readme_text @ONLY)
string(REPLACE "\n" "\r\n" readme_text "${readme_text}")
file(WRITE ${readme} "${readme_text}")
install(FILES ${readme} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tavorix4)
set(CPACK_PACKAGE_VENDOR "the Tavorix4 developers")
set(CPACK_PACKAGE_FILE_NAME Tavorix4-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
