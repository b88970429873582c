# quorvelle_moc_on_new_files(TARGET SOURCES)
# AUTOMOC runs again only when a file it scanned last time changes, so a Q_OBJECT file that a
# glob adds later never reaches moc (undefined vtables at link time until *_autogen is deleted).
# A generated header naming every source, rewritten only when the list changes, is one of the
# scanned files: a file that comes or goes makes moc run again.
function(quorvelle_moc_on_new_files target)
    list(JOIN ARGN "\n// " listed)
    set(header ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources/${target}_sources.h)
    file(CONFIGURE OUTPUT ${header} CONTENT "// ${listed}\n")
    target_sources(${target} PRIVATE ${header})
endfunction()

# quorvelle_library(NAME [DIR dir] [PUBLIC_LINK ...] [PRIVATE_LINK ...])
# A static library of every .cpp/.h directly inside DIR (default: the current folder).
function(quorvelle_library name)
    cmake_parse_arguments(ARG "" "DIR" "PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
    if(NOT sources)
        # An empty folder still gives a target, so that later folders can link it.
        set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${name} STATIC ${sources})
    quorvelle_moc_on_new_files(${name} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK} PRIVATE ${ARG_PRIVATE_LINK})
endfunction()

# quorvelle_tests([GUILESS] LINK ...)
# Every tests/<folder>/*Test.cpp becomes one test executable. The file name says what the
# test needs: *X11Test.cpp a real X server (run serially), *DBusTest.cpp a session bus,
# *SlowTest.cpp nothing special but a longer run; everything else runs offscreen. GUILESS
# tests run on a QCoreApplication, without the GUI test support.
function(quorvelle_tests)
    cmake_parse_arguments(ARG "GUILESS" "" "LINK" ${ARGN})
    set(support testsupport)
    if(ARG_GUILESS)
        set(support testmain_guiless)
    endif()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*Fixture.cpp)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    # Extra targets a folder's tests need (child processes, target programs) live in *.cmake
    # files beside them.
    file(GLOB extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
    foreach(extra ${extras})
        include(${extra})
    endforeach()
    foreach(test ${tests})
        get_filename_component(base ${test} NAME_WE)
        set(target ${folder}_${base})
        add_executable(${target} ${test} ${helpers})
        quorvelle_moc_on_new_files(${target} ${test} ${helpers})
        target_link_libraries(${target} PRIVATE ${ARG_LINK} ${support})
        set(labels unit)
        set(env "QT_QPA_PLATFORM=offscreen")
        if(base MATCHES "X11Test$")
            set(labels x11)
            set(env "")
        elseif(base MATCHES "DBusTest$")
            set(labels dbus)
        endif()
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES
            LABELS "${labels}"
            TIMEOUT 300
            ENVIRONMENT "${env};QUORVELLE_BUILD_DIR=${PROJECT_BINARY_DIR};QUORVELLE_SOURCE_DIR=${PROJECT_SOURCE_DIR};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
        if(base MATCHES "X11Test$")
            set_tests_properties(${target} PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK xserver)
        endif()
    endforeach()
endfunction()

# quorvelle_forbid_links(TARGET ITEM...)
# Fails the configuration when TARGET reaches one of the ITEMs through its links, directly or
# through any library it links: CMake accepts a cycle of static libraries and a Qt module added
# two folders down, so the folder rules are checked on the whole closure.
function(quorvelle_forbid_links target)
    get_target_property(todo ${target} LINK_LIBRARIES)
    set(seen "")
    while(todo)
        list(POP_FRONT todo item)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(item MATCHES "^\\$<" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(item IN_LIST ARGN)
            message(FATAL_ERROR "${target} must not use ${item} (see the folder rules in README.md)")
        endif()
        if(TARGET ${item})
            get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
            if(links)
                list(APPEND todo ${links})
            endif()
        endif()
    endwhile()
endfunction()
