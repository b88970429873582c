# The child of the drain crash test: takes in an inbox through the coordinator, reporting what
# each commit stored, until it is done or the test kills it.
add_executable(app_drain_crash_child ${CMAKE_CURRENT_LIST_DIR}/DrainCrashChild.cpp)
target_include_directories(app_drain_crash_child PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(app_drain_crash_child PRIVATE app)
set_target_properties(app_drain_crash_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/app)
