# The target programs of the X11 tests: a window with a line edit that reports its text and caret,
# or (with --keys) one that records the key events it gets; both follow commands on stdin.
add_executable(quorvelle-test-target ${CMAKE_CURRENT_LIST_DIR}/programs/TestTargetMain.cpp)
target_link_libraries(quorvelle-test-target PRIVATE Qt6::Widgets PkgConfig::XCB)
set_target_properties(quorvelle-test-target PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/programs)
