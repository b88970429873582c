# The program behind scripts/render-library-sheets: draws the snippet editor and the library's
# sheets to PNG.
add_executable(library_render_sheets ${CMAKE_CURRENT_SOURCE_DIR}/RenderLibrarySheetsMain.cpp)
target_link_libraries(library_render_sheets PRIVATE library widgets services core platform resources Qt6::Widgets)
# The program behind scripts/render-library: draws the library window's states to PNG.
add_executable(library_render_window ${CMAKE_CURRENT_SOURCE_DIR}/RenderLibraryMain.cpp)
target_link_libraries(library_render_window PRIVATE library widgets services core platform resources Qt6::Widgets)
