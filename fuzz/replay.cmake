# Every fuzz target also as a replay program, which CTest runs over the checked-in corpus in the
# ordinary build, so that each saved input, past findings included, is tried on every change.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

foreach(name ${WAYP_FUZZ_TARGETS})
  wayp_fuzz_executable(${name}_replay ${name} ${WAYP_FUZZ_DIR}/replay_main.cpp)
  add_test(NAME fuzz.${name}.replay COMMAND ${name}_replay ${WAYP_FUZZ_DIR}/corpus/${name})
  set_tests_properties(fuzz.${name}.replay PROPERTIES TIMEOUT 300)
endforeach()
