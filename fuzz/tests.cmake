# Every seed of each fuzz target, replayed once in the normal test build.
foreach(target server_body settings)
  add_executable(${target}_fuzzer_replay ${CMAKE_CURRENT_LIST_DIR}/${target}_fuzzer.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
  target_link_libraries(${target}_fuzzer_replay PRIVATE marevo_core)
  add_test(NAME ${target}_fuzzer_replay COMMAND ${target}_fuzzer_replay ${CMAKE_CURRENT_LIST_DIR}/../tests/fixtures/fuzz/${target})
  set_tests_properties(${target}_fuzzer_replay PROPERTIES TIMEOUT 60)
endforeach()
