# The window tests: Xlib to photograph and close the window, the screenshot tool's pieces to
# keep a display in a file and read back the PNG files the tool draws, and the tool itself.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(test_e2e PRIVATE tks_screenshot PkgConfig::X11)
add_dependencies(test_e2e screenshot)
target_compile_definitions(test_e2e PRIVATE
  TKS_SCREENSHOT_TOOL="$<TARGET_FILE:screenshot>" TKS_SONGS_DIR="${CMAKE_SOURCE_DIR}/docs/songs"
  TKS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
