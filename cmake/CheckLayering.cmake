# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=<src> -P CheckLayering.cmake
#
# Fails when a source includes a header of a folder it must not use, as the
# table in Layers.cmake says. The libraries are linked from the same table,
# so a back edge that calls a function fails to link too; this also catches
# one that uses a header only.

cmake_minimum_required(VERSION 3.25)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The layer a path under src belongs to (the longest folder that holds it),
# or "" for a file of no folder (main.cpp, program_info.h, diagnostic.h).
function(layer_of path out)
    set(found "")
    set(found_length 0)
    foreach(name IN LISTS ZUNOVAR_LAYERS)
        zunovar_layer_folder(${name} folder)
        string(LENGTH "${folder}" length)
        if(path MATCHES "^${folder}/" AND length GREATER found_length)
            set(found ${name})
            set(found_length ${length})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
foreach(source IN LISTS sources)
    layer_of("${source}" layer)
    if(layer STREQUAL "")
        continue()  # main.cpp and the program-wide files may use any folder
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" header "${line}")
        layer_of("${header}" target)
        if(target STREQUAL "" OR target STREQUAL layer OR target IN_LIST ZUNOVAR_LAYER_USES_${layer})
            continue()
        endif()
        string(APPEND violations "  ${source}: ${line} (${layer} may not use ${target})\n")
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes against the direction of the folders (cmake/Layers.cmake):\n${violations}")
endif()
message(STATUS "Every include follows the direction of the folders")
