# The program behind scripts/render-panel: draws every mode of the panel and a toast to PNG.
add_executable(hud_render_panel ${CMAKE_CURRENT_SOURCE_DIR}/RenderPanelMain.cpp)
target_link_libraries(hud_render_panel PRIVATE hud widgets services core platform resources Qt6::Widgets)
