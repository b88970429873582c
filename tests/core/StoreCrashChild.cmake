# The child of the crash test: saves edits to a library in a loop, reporting each save that
# returned, until the test kills it.
add_executable(core_store_crash_child ${CMAKE_CURRENT_LIST_DIR}/StoreCrashChild.cpp)
target_link_libraries(core_store_crash_child PRIVATE core kit)
set_target_properties(core_store_crash_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/core)
