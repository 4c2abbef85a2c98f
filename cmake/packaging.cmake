# Version, installation and the Debian package.
#   cmake --install build/release --prefix DIR   bin/tablaturoskope, share/man/man1/tablaturoskope.1
#   (cd build/release && cpack)                  tablaturoskope_<version>_<arch>.deb

include(GNUInstallDirs)

# --version answers with the project's version.
target_compile_definitions(tablaturoskope PRIVATE TKS_VERSION="${PROJECT_VERSION}")

install(TARGETS tablaturoskope RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/tablaturoskope.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tablaturoskope)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "guitar chord-fingering finder for an 80x25 text screen")
set(CPACK_PACKAGE_DESCRIPTION
  "Pick a root note and scroll through seventeen chord kinds: every kind shows its five\n"
  "fingering shapes for the six-string guitar, with the fret each starts at. A whole-neck\n"
  "view of one shape, a chord-names reference and a text viewer for song sheets with a live\n"
  "chord board under the text. Full-screen and keyboard-driven, in any terminal of 80x25.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Tablaturoskope developers <tablaturoskope@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the binary links (libc6, libstdc++6, libtinfo6, libncursesw6, ...) with the
# versions it needs, as dpkg-shlibdeps reads them from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is opened only when a tone plays; without it tones fall back to the bell.
# The window (--window) opens SDL2 when asked for, and draws with the VGA console font of
# console-setup-linux.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, libsdl2-2.0-0, console-setup-linux")
set(CPACK_STRIP_FILES ON)
include(CPack)
