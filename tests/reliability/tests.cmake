# Bad server answers, local faults, kills and secrets.

# Has its own main: the same binary is also the child process it kills.
add_executable(kill_during_sync_and_save_test reliability/kill_during_sync_and_save_test.cpp)
target_link_libraries(kill_during_sync_and_save_test PRIVATE marevo_test_support marevo_demo_server_lib)
target_precompile_headers(kill_during_sync_and_save_test REUSE_FROM marevo_test_support)
add_test(NAME kill_during_sync_and_save_test COMMAND kill_during_sync_and_save_test)
set_tests_properties(kill_during_sync_and_save_test PROPERTIES TIMEOUT 180)

# The real demo server's fault injection against a full synchronisation.
marevo_add_test(bad_server_answer_test SOURCES reliability/bad_server_answer_test.cpp LIBRARIES marevo_demo_server_lib)

marevo_add_test(local_faults_test SOURCES reliability/local_faults_test.cpp LIBRARIES marevo_demo_server_lib)
target_compile_definitions(local_faults_test PRIVATE MAREVO_BINARY="$<TARGET_FILE:marevo>")
add_dependencies(local_faults_test marevo)
marevo_add_test(secrets_test SOURCES reliability/secrets_test.cpp LIBRARIES marevo_demo_server_lib)
marevo_add_test(plain_data_credentials_test SOURCES reliability/plain_data_credentials_test.cpp LIBRARIES marevo_demo_server_lib)

# Has its own main: the same binary is also the exam it interrupts.
add_executable(interruption_test reliability/interruption_test.cpp)
target_link_libraries(interruption_test PRIVATE marevo_test_support marevo_demo_server_lib)
target_precompile_headers(interruption_test REUSE_FROM marevo_test_support)
add_test(NAME interruption_test COMMAND interruption_test)
set_tests_properties(interruption_test PROPERTIES TIMEOUT 300)
