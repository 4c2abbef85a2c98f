# The floor of the bytes a key needs is a bench tool; its own correctness is tested here.
target_sources(test_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench/perf/floor.cpp
                                  ${CMAKE_SOURCE_DIR}/bench/perf/pty_session.cpp)
target_include_directories(test_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench/perf)
target_link_libraries(test_bench PRIVATE util)
