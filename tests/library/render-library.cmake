# The program behind scripts/render-library: draws the library window's states to PNG.
add_executable(library_render_window ${CMAKE_CURRENT_SOURCE_DIR}/RenderLibraryMain.cpp)
target_link_libraries(library_render_window PRIVATE library widgets services core platform resources Qt6::Widgets)
