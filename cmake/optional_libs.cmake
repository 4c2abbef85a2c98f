# Libraries the program uses where the machine has them.

# ALSA: tones outside the Linux console. Without it tones fall back to the terminal bell.
pkg_check_modules(ALSA IMPORTED_TARGET alsa)
if(ALSA_FOUND)
  target_link_libraries(tks PUBLIC PkgConfig::ALSA)
  target_compile_definitions(tks PRIVATE TKS_HAVE_ALSA=1)
endif()
