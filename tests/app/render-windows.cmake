# The program behind scripts/render-panel's window pictures: the tray window, onboarding, welcome.
add_executable(app_render_windows ${CMAKE_CURRENT_SOURCE_DIR}/RenderWindowsMain.cpp)
target_link_libraries(app_render_windows PRIVATE app Qt6::Widgets Qt6::Sql)

# The onboarding view on its own, for the tests that read it through AT-SPI.
add_executable(app_show_onboarding ${CMAKE_CURRENT_SOURCE_DIR}/ShowOnboardingMain.cpp)
target_link_libraries(app_show_onboarding PRIVATE widgets platform_x11 core Qt6::Widgets)
