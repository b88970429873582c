# The target program of the panel's X11 test, and the xcb libraries the test itself uses to ask
# the server where the input focus is and to type with XTest. The test target is made after the
# *.cmake files are read, hence the deferred calls.
add_executable(hud_x11_target ${CMAKE_CURRENT_SOURCE_DIR}/X11TargetMain.cpp)
target_link_libraries(hud_x11_target PRIVATE Qt6::Widgets)
cmake_language(DEFER CALL target_link_libraries hud_PanelX11Test PRIVATE PkgConfig::XCB)
cmake_language(DEFER CALL add_dependencies hud_PanelX11Test hud_x11_target)
cmake_language(DEFER CALL target_link_libraries hud_ToastX11Test PRIVATE PkgConfig::XCB)
