# SPDX-License-Identifier: GPL-3.0-or-later
# tavrin_library(NAME SOURCES file… [FACE header…]): a static library of one folder and its
# subfolders; whatever links it finds its headers by their bare names.
function(tavrin_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;FACE")
    add_library(${name} STATIC ${arg_SOURCES})
    set(folders "")
    foreach(file IN LISTS arg_SOURCES)
        get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR}/${file} DIRECTORY)
        list(APPEND folders ${folder})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    target_include_directories(${name} PUBLIC ${folders})
    target_link_libraries(${name} PRIVATE tavrin_warnings)
    add_library(${name}_insides INTERFACE)
    target_link_libraries(${name}_insides INTERFACE ${name})
endfunction()
