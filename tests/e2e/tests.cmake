# The real binary on a virtual X display: the whole road of a student, and the
# screens at three screen sizes. Screenshots of every step go to the build tree.
set(e2e_screenshots ${CMAKE_CURRENT_BINARY_DIR}/e2e-screenshots)
add_test(NAME full_road_test
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/full_road_test.sh $<TARGET_FILE:marevo> $<TARGET_FILE:marevo-demo-server>
                 ${e2e_screenshots}/full_road)
set_tests_properties(full_road_test PROPERTIES TIMEOUT 300 LABELS e2e RUN_SERIAL TRUE)
add_test(NAME screen_sizes_test
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screen_sizes.sh $<TARGET_FILE:marevo> $<TARGET_FILE:marevo-demo-server>
                 ${e2e_screenshots}/screen_sizes)
set_tests_properties(screen_sizes_test PROPERTIES TIMEOUT 420 LABELS e2e RUN_SERIAL TRUE)
add_test(NAME resubmit_reopen_test
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/resubmit_reopen_test.sh $<TARGET_FILE:marevo> $<TARGET_FILE:marevo-demo-server>
                 ${e2e_screenshots}/resubmit_reopen)
set_tests_properties(resubmit_reopen_test PROPERTIES TIMEOUT 300 LABELS e2e RUN_SERIAL TRUE)
add_test(NAME autosave_kill_test
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/autosave_kill_test.sh $<TARGET_FILE:marevo> $<TARGET_FILE:marevo-demo-server>
                 ${e2e_screenshots}/autosave_kill)
set_tests_properties(autosave_kill_test PROPERTIES TIMEOUT 300 LABELS e2e RUN_SERIAL TRUE)
