# SPDX-License-Identifier: GPL-3.0-or-later
# Which folder of src may use which: the one table that both the libraries'
# link lines (src/CMakeLists.txt) and the include check (CheckLayering.cmake,
# the test `layering`) read.
#
# Each folder is one library, zunovar_<name> (midi/backend is `backend`).
# A row names a folder and the folders its sources may include headers of
# and its library links:
#
#   zunovar_layer(NAME [USES folder...] [USED_BY folder...])
#
# USED_BY adds NAME to the USES of the folders named, so a new folder that
# others use is one row. main.cpp and the other files directly in src may use
# every folder; no folder may use one above it, and a folder's own name
# is always allowed.

macro(zunovar_layer name)
    cmake_parse_arguments(_zunovar_layer "" "" "USES;USED_BY" ${ARGN})
    list(APPEND ZUNOVAR_LAYERS ${name})
    list(APPEND ZUNOVAR_LAYER_USES_${name} ${_zunovar_layer_USES})
    foreach(_zunovar_user IN LISTS _zunovar_layer_USED_BY)
        list(APPEND ZUNOVAR_LAYER_USES_${_zunovar_user} ${name})
    endforeach()
endmacro()

set(ZUNOVAR_LAYERS "")
#             folder        may use
zunovar_layer(midi)
zunovar_layer(smf           USES midi)
zunovar_layer(backend       USES midi)
zunovar_layer(display       USES midi)
zunovar_layer(settings      USES display midi)
zunovar_layer(i18n          USES settings)
zunovar_layer(files         USES smf display midi i18n settings)
zunovar_layer(document      USES files display midi i18n settings)
zunovar_layer(widgets       USES display midi)
zunovar_layer(dialogs       USES document widgets display i18n settings midi)
zunovar_layer(main_window   USES document dialogs widgets files display i18n settings midi)
zunovar_layer(cli           USES files display midi settings)

# The folder of a layer's sources, relative to src.
function(zunovar_layer_folder name out)
    if(name STREQUAL "backend")
        set(${out} midi/backend PARENT_SCOPE)
    else()
        set(${out} ${name} PARENT_SCOPE)
    endif()
endfunction()
