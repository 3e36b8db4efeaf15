# Checks the editor's layers by the includes of the sources below SOURCE_DIR:
#   gui/kit                                     includes no other gui/ folder
#   gui/sequencers, gui/modulation, gui/midifx  include the kit and their own folder only
#   gui/editor/Kovastrata2_freeAudioProcessorEditor.h is included only from gui/editor and plugin
# and no GUI source reaches another folder through "..". Each include that breaks a rule is
# listed, and the check fails.
#
#   cmake -DSOURCE_DIR=<folder holding gui/> -P CheckGuiLayers.cmake

cmake_minimum_required (VERSION 3.22)

get_filename_component (SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

if (NOT IS_DIRECTORY "${SOURCE_DIR}/gui")
    message (FATAL_ERROR "CheckGuiLayers: no gui folder in '${SOURCE_DIR}'")
endif ()

set (panel_folders sequencers modulation midifx)
set (editor_header "gui/editor/Kovastrata2_freeAudioProcessorEditor.h")
set (breaks)

file (GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")

foreach (source IN LISTS sources)
    string (REGEX MATCH "^[^/]+/[^/]+" folder "${source}")
    string (REGEX REPLACE "^gui/" "" gui_folder "${folder}")
    file (STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")

    foreach (line IN LISTS includes)
        string (REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" included "${line}")
        set (why "")

        if (included STREQUAL editor_header AND NOT folder STREQUAL "gui/editor" AND NOT source MATCHES "^plugin/")
            set (why "only gui/editor and plugin include the editor's header")
        elseif (source MATCHES "^gui/" AND included MATCHES "\\.\\./")
            set (why "GUI sources include by path from src, not through '..'")
        elseif (included MATCHES "^gui/([^/]+)/")
            set (target "${CMAKE_MATCH_1}")

            if (gui_folder STREQUAL "kit" AND NOT target STREQUAL "kit")
                set (why "the kit includes nothing above it")
            elseif (gui_folder IN_LIST panel_folders AND NOT target STREQUAL "kit" AND NOT target STREQUAL gui_folder)
                set (why "a panel folder includes only the kit and itself")
            endif ()
        endif ()

        if (why)
            list (APPEND breaks "  ${source}: ${included} (${why})")
        endif ()
    endforeach ()
endforeach ()

if (breaks)
    list (JOIN breaks "\n" text)
    message (FATAL_ERROR "The editor's layers are broken:\n${text}")
endif ()

list (LENGTH sources count)
message (STATUS "The editor's layers hold in ${count} sources")
