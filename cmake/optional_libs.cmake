# Libraries the program uses where the machine has them.

# ALSA: tones outside the Linux console. Without it tones fall back to the terminal bell.
# Only its headers are used at build time: the library itself is opened at the first tone.
pkg_check_modules(ALSA IMPORTED_TARGET alsa)
if(ALSA_FOUND)
  target_include_directories(tks PRIVATE ${ALSA_INCLUDE_DIRS})
  target_link_libraries(tks PUBLIC ${CMAKE_DL_LIBS})
  target_compile_definitions(tks PRIVATE TKS_HAVE_ALSA=1)
endif()
