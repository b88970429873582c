# The program behind scripts/render-settings: draws every tab of the settings window to PNG.
add_executable(app_render_settings ${CMAKE_CURRENT_SOURCE_DIR}/RenderSettingsMain.cpp)
target_link_libraries(app_render_settings PRIVATE app Qt6::Widgets)
