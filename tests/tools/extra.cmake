target_link_libraries(test_tools PRIVATE tks_screenshot)
target_compile_definitions(test_tools PRIVATE TKS_EXPECTED_VERSION="${PROJECT_VERSION}")

# The manual page renders without a single groff warning.
add_test(NAME ManPage.RendersWithoutWarnings
  COMMAND sh -c "w=$(groff -ww -man -Tutf8 \"$0\" 2>&1 >/dev/null) && [ -z \"$w\" ] || { echo \"$w\"; exit 1; }"
    ${CMAKE_SOURCE_DIR}/docs/tablaturoskope.1)

# `cmake --install` puts the program and its manual page where they belong, and the installed
# program answers.
add_test(NAME Install.ProgramAndManPage
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install_check.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
    ${PROJECT_VERSION})

# The Debian package holds both, declares what the binary links, and its program answers.
add_test(NAME Package.DebianPackage
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package_check.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})

# `./build.sh run` builds the program alone, shows the build's progress, then starts it.
add_test(NAME BuildScript.RunBuildsOnlyTheProgramAndShowsProgress
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/build_run_check.sh ${CMAKE_SOURCE_DIR}/build.sh)
