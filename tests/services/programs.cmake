# A clipboard owner that answers late or never (a stopped process, a frozen remote desktop).
add_executable(quorvelle-slow-owner ${CMAKE_CURRENT_LIST_DIR}/programs/SlowOwnerMain.cpp)
target_link_libraries(quorvelle-slow-owner PRIVATE PkgConfig::XCB)
set_target_properties(quorvelle-slow-owner PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/programs)
# A real GTK 3 client owning CLIPBOARD and PRIMARY.
configure_file(${CMAKE_CURRENT_LIST_DIR}/programs/gtk3_clipboard_owner.py
    ${PROJECT_BINARY_DIR}/tests/programs/gtk3_clipboard_owner.py COPYONLY)
