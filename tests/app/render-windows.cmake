# The program behind scripts/render-panel's window pictures: the tray window, onboarding, welcome.
add_executable(app_render_windows ${CMAKE_CURRENT_SOURCE_DIR}/RenderWindowsMain.cpp)
target_link_libraries(app_render_windows PRIVATE app Qt6::Widgets Qt6::Sql)
