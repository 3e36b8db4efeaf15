# The widget kit's icons as the binary-data library kova_icons (header "KovaIconData.h",
# namespace KovaIconData): one stored path per icon, converted by tools/iconc from the sources
# in resources/icons and committed, because JUCE 7.0.5's binary data needs its files at
# configure time.

set (KOVA_ICON_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources/icons")
get_filename_component (KOVA_ICON_DIR "${KOVA_ICON_DIR}" ABSOLUTE)
file (GLOB kova_icon_paths "${KOVA_ICON_DIR}/paths/*.path")
list (SORT kova_icon_paths)
set (KOVA_ICON_FILES ${kova_icon_paths})

list (LENGTH kova_icon_paths kova_icon_count)
if (NOT kova_icon_count EQUAL 43)
    message (FATAL_ERROR "Expected 43 icons in ${KOVA_ICON_DIR}/paths, found ${kova_icon_count}; run kova_iconc")
endif ()

# Each vendored source must match the SHA-256 of its manifest row, so that a changed file stops
# the configure instead of drifting from its committed outline.
file (STRINGS "${KOVA_ICON_DIR}/icons.tsv" kova_icon_rows REGEX "^[^#]")
foreach (row IN LISTS kova_icon_rows)
    string (REPLACE "\t" ";" cells "${row}")
    list (GET cells 1 source_file)
    list (GET cells 4 expected_sum)
    if (NOT source_file STREQUAL "-")
        file (SHA256 "${KOVA_ICON_DIR}/svg/${source_file}" actual_sum)
        if (NOT actual_sum STREQUAL expected_sum)
            message (FATAL_ERROR "Icon source ${source_file} has SHA-256 ${actual_sum}, expected ${expected_sum}")
        endif ()
        list (APPEND KOVA_ICON_FILES "${KOVA_ICON_DIR}/svg/${source_file}")
    endif ()
endforeach ()

# JUCE 7.0.5 re-encodes binary data only when its list of files changes.
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KOVA_ICON_FILES} "${KOVA_ICON_DIR}/icons.tsv")

juce_add_binary_data (kova_icons
    HEADER_NAME KovaIconData.h
    NAMESPACE KovaIconData
    SOURCES ${kova_icon_paths})

# Where the sources live, for the test that converts them again.
target_compile_definitions (kova_icons INTERFACE KOVA_ICON_SOURCE_DIR="${KOVA_ICON_DIR}")
