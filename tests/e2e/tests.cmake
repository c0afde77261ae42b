# The real binary on a virtual X display: the whole road of a student, the focus
# guard, the screens at three screen sizes, a cut-off submission resent and reopened,
# autosave under kills, and two students in turn at one computer. Screenshots of every step go to the build tree.
set(e2e_screenshots ${CMAKE_CURRENT_BINARY_DIR}/e2e-screenshots)

# marevo_add_road_test(NAME SCRIPT SCREENSHOTS TIMEOUT): SCRIPT drives both binaries
# and leaves its screenshots in e2e-screenshots/SCREENSHOTS; one at a time.
function(marevo_add_road_test name script screenshots timeout)
  add_test(NAME ${name}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${script} $<TARGET_FILE:marevo> $<TARGET_FILE:marevo-demo-server>
                   ${e2e_screenshots}/${screenshots})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS e2e RUN_SERIAL TRUE)
endfunction()

marevo_add_road_test(full_road_test full_road_test.sh full_road 300)
marevo_add_road_test(focus_guard_test focus_guard_test.sh focus_guard 180)
marevo_add_road_test(screen_sizes_test screen_sizes.sh screen_sizes 420)
marevo_add_road_test(resubmit_reopen_test resubmit_reopen_test.sh resubmit_reopen 300)
marevo_add_road_test(autosave_kill_test autosave_kill_test.sh autosave_kill 300)
marevo_add_road_test(shared_computer_road_test shared_computer_road_test.sh shared_computer 300)
