# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the replay programs
# of the ordinary build (fuzz/replay.cmake). Each target is fuzz/<name>_fuzz.cpp.
set(WAYP_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(WAYP_FUZZ_TARGETS data_file keys file_name check views branch_list)
# Sources a target needs beside its own file and the library.
set(WAYP_FUZZ_SOURCES_keys ${PROJECT_SOURCE_DIR}/tests/support/fake_screen.cpp)

# One executable for target `name`: its source, the sources it needs, any further sources given
# after the name, and the library.
function(wayp_fuzz_executable executable name)
  add_executable(${executable} ${WAYP_FUZZ_DIR}/${name}_fuzz.cpp ${WAYP_FUZZ_SOURCES_${name}}
                               ${ARGN})
  target_include_directories(${executable} PRIVATE ${WAYP_FUZZ_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${executable} PRIVATE wayp_core)
  target_compile_options(${executable} PRIVATE ${WAYP_WARNINGS})
endfunction()
