# JUCE's plug-in wrappers compile into our binaries, so their faults reach our users. The packaged
# module is never touched: each wrapper we mend is copied into the build tree at configure time,
# patched there with the patches in cmake/juce-patches (each one begins with what it mends and
# why), and its format's wrapper target compiles the patched copy in place of the packaged file.
# A patch that does not apply exactly stops the configure.

# GNU patch comes with build-essential (through dpkg-dev).
find_program (KOVA_PATCH_EXECUTABLE patch REQUIRED)

set (kova_juce_patches_dir "${CMAKE_CURRENT_LIST_DIR}/juce-patches")

# kova_patch_juce_wrapper (<format> [UNIT <unit file>] SOURCE <file under juce_audio_plugin_client>
#                          PATCHES <patch>...)
# Applies the patches, in order, to a copy of SOURCE and compiles the format's wrapper from it.
# UNIT is the module's file that includes SOURCE, juce_audio_plugin_client_<format>.cpp unless
# given (the VST 2.4 wrapper's is juce_audio_plugin_client_VST2.cpp).
function (kova_patch_juce_wrapper format)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "UNIT;SOURCE" "PATCHES")

    set (module juce_audio_plugin_client)
    get_target_property (modules_dir juce::${module} INTERFACE_JUCE_MODULE_PATH)
    set (packaged_dir "${modules_dir}/${module}")
    set (patched_dir "${CMAKE_BINARY_DIR}/juce-patched/${module}")
    set (scratch_dir "${CMAKE_BINARY_DIR}/juce-patched/scratch/${format}")
    set (unit "${module}_${format}.cpp")

    if (arg_UNIT)
        set (unit "${arg_UNIT}")
    endif ()

    # The package's files end their lines with CRLF; the patches are kept with plain line ends.
    file (REMOVE_RECURSE "${scratch_dir}")
    file (READ "${packaged_dir}/${arg_SOURCE}" text)
    string (REPLACE "\r\n" "\n" text "${text}")
    file (WRITE "${scratch_dir}/${module}/${arg_SOURCE}" "${text}")
    set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${packaged_dir}/${arg_SOURCE}")

    foreach (patch IN LISTS arg_PATCHES)
        execute_process (
            COMMAND "${KOVA_PATCH_EXECUTABLE}" --batch --forward --fuzz=0 --no-backup-if-mismatch
                    --strip=1 --input "${kova_juce_patches_dir}/${patch}"
            WORKING_DIRECTORY "${scratch_dir}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if (NOT result EQUAL 0)
            message (FATAL_ERROR "The JUCE patch ${patch} does not apply to ${packaged_dir}/${arg_SOURCE}:\n${output}")
        endif ()

        set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kova_juce_patches_dir}/${patch}")
    endforeach ()

    # Copied into place only when it changed, so that a configure rebuilds no wrapper needlessly.
    # The wrapper's unit file includes it by a path relative to itself, so the unit is copied
    # beside it; the wrapper reaches the module's utility headers the same way, and a link makes
    # those the packaged files, each one file to the compiler.
    get_filename_component (source_dir "${patched_dir}/${arg_SOURCE}" DIRECTORY)
    file (MAKE_DIRECTORY "${source_dir}")
    file (COPY_FILE "${scratch_dir}/${module}/${arg_SOURCE}" "${patched_dir}/${arg_SOURCE}" ONLY_IF_DIFFERENT)
    file (COPY_FILE "${packaged_dir}/${unit}" "${patched_dir}/${unit}" ONLY_IF_DIFFERENT)
    file (CREATE_LINK "${packaged_dir}/utility" "${patched_dir}/utility" SYMBOLIC)

    set (wrapper_target ${module}_${format})
    get_target_property (sources ${wrapper_target} INTERFACE_SOURCES)
    list (FIND sources "${packaged_dir}/${unit}" index)

    if (index LESS 0)
        message (FATAL_ERROR "${wrapper_target} no longer compiles ${packaged_dir}/${unit}: "
                             "the JUCE patches need a look at how this JUCE picks its wrapper sources")
    endif ()

    list (REMOVE_AT sources ${index})
    list (INSERT sources ${index} "${patched_dir}/${unit}")
    set_property (TARGET ${wrapper_target} PROPERTY INTERFACE_SOURCES "${sources}")
endfunction ()

kova_patch_juce_wrapper (VST3
    SOURCE VST3/juce_VST3_Wrapper.cpp
    PATCHES
        vst3-private-data-size.patch
        vst3-private-data-tree.patch
        vst3-longer-block-than-prepared.patch
        vst3-entry-exception-barrier.patch)

kova_patch_juce_wrapper (LV2
    SOURCE LV2/juce_LV2_Client.cpp
    PATCHES
        lv2-state-byte-count.patch
        lv2-block-length-without-allocating.patch
        lv2-entry-exception-barrier.patch)

kova_patch_juce_wrapper (VST
    UNIT juce_audio_plugin_client_VST2.cpp
    SOURCE VST/juce_VST_Wrapper.cpp
    PATCHES
        vst2-outgoing-midi-room.patch
        vst2-parameter-thread-mark.patch
        vst2-unnumbered-opcodes.patch
        vst2-entry-exception-barrier.patch
        vst2-chunk-kept-for-the-host.patch)
