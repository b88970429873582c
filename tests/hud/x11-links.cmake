# The xcb libraries the panel's X11 test uses to ask the server where the input focus is and to
# type with XTest. The test target is made after the *.cmake files are read, hence the deferred
# calls.
cmake_language(DEFER CALL target_link_libraries hud_PanelX11Test PRIVATE PkgConfig::XCB)
cmake_language(DEFER CALL target_link_libraries hud_ToastX11Test PRIVATE PkgConfig::XCB)
