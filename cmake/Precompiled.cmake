# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers for Qt's heavy headers (ZUNOVAR_PCH): the Widgets
# headers are parsed once for the window libraries, and Qt Test with the
# headers of its kind once for all the tests of that kind, rather than once
# for every source. A precompiled header serves only sources built with the
# same macros and code model, so the tests are grouped by the Qt libraries
# they use, each group reusing the header of a small host target of its own.

# Qt's headers that most of the window sources include.
set(ZUNOVAR_PCH_CORE
    <QByteArray> <QList> <QObject> <QString> <QStringList> <QTimer>
    <chrono> <functional> <memory> <optional> <string> <vector>)
set(ZUNOVAR_PCH_GUI ${ZUNOVAR_PCH_CORE} <QImage> <QPainter>)
set(ZUNOVAR_PCH_WIDGETS ${ZUNOVAR_PCH_GUI}
    <QApplication> <QCheckBox> <QDialog> <QFileDialog> <QLabel> <QLineEdit>
    <QMainWindow> <QMenu> <QMessageBox> <QPlainTextEdit> <QPushButton>
    <QUndoStack> <QWidget>)

# zunovar_precompile_widgets(TARGET [REUSE_FROM OTHER]): the Widgets headers
# for a window library.
function(zunovar_precompile_widgets target)
    if(NOT ZUNOVAR_PCH)
        return()
    endif()
    cmake_parse_arguments(arg "" "REUSE_FROM" "" ${ARGN})
    if(arg_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
    else()
        target_precompile_headers(${target} PRIVATE ${ZUNOVAR_PCH_WIDGETS})
    endif()
endfunction()

# zunovar_test_kind(OUT LIBRARIES...): `widgets` for a test that links a
# window library, `gui` for one that links Qt Gui, else `core`.
function(zunovar_test_kind out)
    set(kind core)
    foreach(library IN LISTS ARGN)
        if(library MATCHES "^zunovar_(main_window|dialogs|widgets|test_painting|test_modal)$"
           OR library STREQUAL "Qt6::Widgets")
            set(${out} widgets PARENT_SCOPE)
            return()
        endif()
        if(library MATCHES "^zunovar_(files|cli|document)$" OR library STREQUAL "Qt6::Gui")
            set(kind gui)
        endif()
    endforeach()
    set(${out} ${kind} PARENT_SCOPE)
endfunction()

# zunovar_precompile_test(TARGET KIND): the test reuses the precompiled Qt
# Test header of its kind, made once by a host program of that kind.
function(zunovar_precompile_test target kind)
    if(NOT ZUNOVAR_PCH)
        return()
    endif()
    set(host zunovar_pch_test_${kind})
    if(NOT TARGET ${host})
        string(TOUPPER ${kind} upper)
        set(qt_libraries Qt6::Core)
        if(kind STREQUAL "gui")
            set(qt_libraries Qt6::Gui)
        elseif(kind STREQUAL "widgets")
            set(qt_libraries Qt6::Widgets)
        endif()
        add_executable(${host} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch_host.cpp)
        set_target_properties(${host} PROPERTIES AUTOMOC OFF)
        target_link_libraries(${host} PRIVATE ${qt_libraries} Qt6::Test zunovar_warnings
                                              zunovar_test_code)
        target_precompile_headers(${host} PRIVATE ${ZUNOVAR_PCH_${upper}} <QSignalSpy> <QTest>)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()
