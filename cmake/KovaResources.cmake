# The six embedded typefaces of the widget kit, as the binary-data library kova_resources
# (header "KovaFonts.h", namespace KovaFonts). The files are committed in resources/fonts;
# scripts/fetch-kit-resources.sh fetches them again for developers.

set (KOVA_FONT_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources/fonts")

# File name and SHA-256 of each face, so that a changed or truncated font stops the configure
# rather than shipping a different face.
set (KOVA_FONT_SUMS
     "AsapRegular.ttf=491f3e0871aa200c8f9ae903f3d49b07a096758a13a33d734b81a14d50a1c349"
     "AsapMedium.ttf=50cf407f283fa4d57a91e5d952f8068ca921dc02c4157aeb69c5f727570ca01d"
     "AsapSemiBold.ttf=779152fb6d817b37f38075e930ed4bf4bb1fe1a4503802d2db19b6c05a47da44"
     "AsapBold.ttf=84e351547446dd84e32ffb93efc73f166f8fdf9c346aafe41b0966f24e483acd"
     "Mogra.ttf=286c057f04a41fb8fa063eed9323d9f19423f3a1b457ed5830e885e778739625"
     "ChelseaMarket.ttf=3df606a21f83da0fd0316675ed8a085f2d318b0eb24262ba5bd62cdef9e59915")

set (KOVA_FONT_FILES)

foreach (entry IN LISTS KOVA_FONT_SUMS)
    string (REPLACE "=" ";" pair "${entry}")
    list (GET pair 0 font_name)
    list (GET pair 1 expected_sum)
    get_filename_component (font_file "${KOVA_FONT_DIR}/${font_name}" ABSOLUTE)

    if (NOT EXISTS "${font_file}")
        message (FATAL_ERROR "Missing font ${font_file}; run scripts/fetch-kit-resources.sh")
    endif ()

    file (SHA256 "${font_file}" actual_sum)

    if (NOT actual_sum STREQUAL expected_sum)
        message (FATAL_ERROR "Font ${font_file} has SHA-256 ${actual_sum}, expected ${expected_sum}")
    endif ()

    list (APPEND KOVA_FONT_FILES "${font_file}")
endforeach ()

# JUCE 7.0.5 re-encodes binary data only when its list of files changes; a changed font must
# re-run the configure so that the sum is checked and the data rebuilt.
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KOVA_FONT_FILES})

juce_add_binary_data (kova_resources
    HEADER_NAME KovaFonts.h
    NAMESPACE KovaFonts
    SOURCES
        "${KOVA_FONT_DIR}/AsapRegular.ttf"
        "${KOVA_FONT_DIR}/AsapMedium.ttf"
        "${KOVA_FONT_DIR}/AsapSemiBold.ttf"
        "${KOVA_FONT_DIR}/AsapBold.ttf"
        "${KOVA_FONT_DIR}/Mogra.ttf"
        "${KOVA_FONT_DIR}/ChelseaMarket.ttf")

# The kit's icons (target kova_icons), embedded with the typefaces.
include ("${CMAKE_CURRENT_LIST_DIR}/KovaIcons.cmake")
target_link_libraries (kova_resources INTERFACE kova_icons)
