# cmake -DSOURCE_DIR=<src> -P CheckLayering.cmake
#
# Fails when a source includes a header of a folder it must not depend on.
# The folders depend one way only:
#
#   main.cpp -> main_window -> dialogs -> widgets
#   all of them -> files, display, i18n, midi, settings;  files -> display, midi, i18n, settings
#   main.cpp -> cli -> files, display, i18n, midi, settings (the command line, no widgets)
#   display -> midi;  i18n -> settings;  midi/backend -> midi;  midi and settings
#   depend on no other folder
#
# The libraries are linked in the same order, so a back edge that calls a
# function fails to link too; this also catches one that uses a header only.

cmake_minimum_required(VERSION 3.25)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(allowed_cli cli files display i18n midi settings)
set(allowed_main_window main_window dialogs widgets files display i18n midi settings)
set(allowed_dialogs dialogs widgets files display i18n midi settings)
set(allowed_widgets widgets display midi)
set(allowed_files files display i18n midi settings)
set(allowed_i18n i18n settings)
set(allowed_display display midi)
set(allowed_backend midi)
set(allowed_midi midi)
set(allowed_settings settings)
set(folders cli main_window dialogs widgets files display i18n midi settings)

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    if(source MATCHES "^midi/backend/")
        set(folder backend)
    endif()
    if(NOT DEFINED allowed_${folder})
        continue()  # main.cpp and the program-wide headers may use any folder
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^/\"]+)/.*" "\\1" target "${line}")
        if(target STREQUAL line OR NOT target IN_LIST folders)
            continue()  # a header of no folder: program_info.h, diagnostic.h
        endif()
        if(line MATCHES "\"midi/backend/" AND NOT folder STREQUAL backend)
            string(APPEND violations "  ${source}: ${line}\n")
        elseif(NOT target IN_LIST allowed_${folder})
            string(APPEND violations "  ${source}: ${line}\n")
        endif()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes against the direction of the folders:\n${violations}")
endif()
message(STATUS "Every include follows the direction of the folders")
