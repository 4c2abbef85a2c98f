# The key table's test names SDL's scan codes through SDL itself.
target_link_libraries(test_window PRIVATE PkgConfig::SDL2)
