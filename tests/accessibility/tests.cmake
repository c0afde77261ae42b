# Keyboard-only use, accessible names and the Caps Lock hint.
marevo_add_test(route_keyboard_test SOURCES accessibility/route_keyboard_test.cpp)
marevo_add_test(exam_form_keyboard_test SOURCES accessibility/exam_form_keyboard_test.cpp)
marevo_add_test(caps_lock_hint_test SOURCES accessibility/caps_lock_hint_test.cpp)

# Reads the indicator of a real X server, on a virtual display of its own.
add_executable(caps_lock_x11_test accessibility/caps_lock_x11_test.cpp)
target_link_libraries(caps_lock_x11_test PRIVATE marevo_test_support)
target_precompile_headers(caps_lock_x11_test REUSE_FROM marevo_test_support)
add_test(NAME caps_lock_x11_test COMMAND xvfb-run -a $<TARGET_FILE:caps_lock_x11_test>)
set_tests_properties(caps_lock_x11_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 60 LABELS e2e)

# Zoom scales a real screen: on a virtual 1366 × 768 display of its own.
add_executable(zoom_test accessibility/zoom_test.cpp)
target_link_libraries(zoom_test PRIVATE marevo_test_support)
target_precompile_headers(zoom_test REUSE_FROM marevo_test_support)
add_test(NAME zoom_test COMMAND xvfb-run -a -s "-screen 0 1366x768x24" $<TARGET_FILE:zoom_test>)
set_tests_properties(zoom_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120 LABELS e2e)
