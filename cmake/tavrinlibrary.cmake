# SPDX-License-Identifier: GPL-3.0-or-later
# tavrin_library(NAME SOURCES file… [FACE header…])
#
# A static library of one folder and its subfolders. Its own sources include its headers by
# their path from the project's root ("pictures/metafile/playback.h"); a library or program
# that links it finds only the headers of its FACE, by the same path, so that including
# another library's insides stops the build with "No such file". NAME_insides gives the
# insides too, to the library's own tests and fuzz targets.
#
# Both are folders of links in the build tree, made afresh at every configure so that a
# header taken out of the face is gone from it.
function(tavrin_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;FACE")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(face ${PROJECT_BINARY_DIR}/faces/${name})
    set(insides ${PROJECT_BINARY_DIR}/insides/${name})
    file(REMOVE_RECURSE ${face} ${insides})
    foreach(file IN LISTS arg_SOURCES)
        if(file MATCHES "\\.h$")
            tavrin_link_header(${file} ${insides}/${folder})
        endif()
    endforeach()
    foreach(header IN LISTS arg_FACE)
        if(NOT header IN_LIST arg_SOURCES)
            message(FATAL_ERROR "${name}: ${header} is in its face but not among its sources")
        endif()
        tavrin_link_header(${header} ${face}/${folder})
    endforeach()

    add_library(${name} STATIC ${arg_SOURCES})
    file(MAKE_DIRECTORY ${face})
    target_include_directories(${name} PUBLIC ${face} PRIVATE ${insides})
    target_link_libraries(${name} PRIVATE tavrin_warnings)
    add_library(${name}_insides INTERFACE)
    target_include_directories(${name}_insides INTERFACE ${insides})
    target_link_libraries(${name}_insides INTERFACE ${name})
endfunction()

function(tavrin_link_header header folder)
    get_filename_component(place ${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${place})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${folder}/${header} SYMBOLIC)
endfunction()
