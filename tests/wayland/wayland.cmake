# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a headless weston, closed by the compositor, and the fixed-size windows
# there. The module that makes weston close windows is built against the installed weston's
# own headers, libweston-N for whichever N the release ships.
find_package(PkgConfig)
set(weston_major 0)
if(PKG_CONFIG_FOUND)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --list-all OUTPUT_VARIABLE pkgconfig_packages
                    ERROR_QUIET)
    string(REGEX MATCHALL "(^|\n)libweston-[0-9]+ " weston_packages "${pkgconfig_packages}")
    foreach(found IN LISTS weston_packages)
        string(REGEX REPLACE "[^0-9]" "" major "${found}")
        if(major GREATER weston_major)
            set(weston_major ${major})
        endif()
    endforeach()
endif()

if(weston_major GREATER 0)
    enable_language(C)
    # Older releases keep the desktop-shell half in a library of its own.
    pkg_check_modules(weston REQUIRED IMPORTED_TARGET libweston-${weston_major} wayland-server)
    pkg_check_modules(weston_desktop IMPORTED_TARGET libweston-desktop-${weston_major})
    add_library(tavrin_weston_closewindows MODULE ${CMAKE_CURRENT_LIST_DIR}/closewindows.c)
    set_target_properties(tavrin_weston_closewindows PROPERTIES PREFIX "" OUTPUT_NAME closewindows AUTOMOC OFF)
    # weston loads it into its own process, which has no sanitizer runtime: whatever the
    # build instruments, not this.
    set_target_properties(tavrin_weston_closewindows PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS ""
                          LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/wayland)
    target_link_libraries(tavrin_weston_closewindows PRIVATE PkgConfig::weston tavrin_warnings)
    if(TARGET PkgConfig::weston_desktop)
        target_link_libraries(tavrin_weston_closewindows PRIVATE PkgConfig::weston_desktop)
    endif()
    add_test(NAME wayland_closebycompositor
             COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/closebycompositor.py $<TARGET_FILE:tavrin>
                     $<TARGET_FILE:tavrin_weston_closewindows>)
    add_dependencies(tavrin_weston_closewindows tavrin)
else()
    # Without weston's headers (make test installs them) the test cannot run: CTest says skipped.
    add_test(NAME wayland_closebycompositor
             COMMAND sh -c "echo 'SKIP: no libweston-N development files (pkg-config libweston-N)'; exit 77")
    set_tests_properties(wayland_closebycompositor PROPERTIES SKIP_RETURN_CODE 77)
endif()
# Mesa's EGL, which Qt's Wayland plugin starts, keeps memory from a driver it unloads.
set_tests_properties(wayland_closebycompositor PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 180
                     TAVRIN_WHOLE_MALLOC_STACKS ON)

# The About window and the prompts on weston: a title bar of the program's own, with a close
# button only.
add_executable(tst_fixedwindowsonweston ${CMAKE_CURRENT_LIST_DIR}/tst_fixedwindowsonweston.cpp)
target_link_libraries(tst_fixedwindowsonweston PRIVATE tavrin_app tavrin_testsupport Qt6::Test tavrin_warnings)
add_test(NAME wayland_fixedwindows
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/onweston.py $<TARGET_FILE:tst_fixedwindowsonweston>)
set_tests_properties(wayland_fixedwindows PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8;QT_IM_MODULE=compose" TIMEOUT 120
                     TAVRIN_WHOLE_MALLOC_STACKS ON)
