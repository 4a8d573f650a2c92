# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD=… -DPROBES=… -P insidesnotfound.cmake: the face probe builds, and each insides probe
# stops at its include, not found.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target probe_face
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the faces do not build:\n${output}")
endif()
foreach(probe IN LISTS PROBES)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target probe_${probe}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(status EQUAL 0)
        message(FATAL_ERROR "probe_${probe}: another library's insides were found")
    endif()
    # GCC says "…/playback.h: No such file or directory", clang "'…/playback.h' file not found".
    if(NOT output MATCHES "${probe}\\.h'?:? (No such file or directory|file not found)")
        message(FATAL_ERROR "probe_${probe} failed, but not for its include:\n${output}")
    endif()
    message(STATUS "probe_${probe}: refused")
endforeach()
