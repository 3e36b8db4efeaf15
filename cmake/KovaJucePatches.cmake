# JUCE's modules compile into our binaries, so their faults reach our users. The packaged modules
# are never touched: what we mend is copied into the build tree at configure time and patched
# there with the patches in cmake/juce-patches (each one begins with what it mends and why). A
# patch that does not apply exactly stops the configure.
#
# Two kinds: a module that every target must see the same (its headers change, as the message
# manager's in juce_events, or it makes the windows of the plug-in and of our test hosts, as
# juce_gui_basics) is replaced whole, for every target, by a patched copy in a modules folder of
# the build tree, in which each other module is a link to the package's; the plug-in client's
# wrappers, each built for one format only, are patched file by file and compiled, in every
# format's target, in place of the packaged file.

# GNU patch comes with build-essential (through dpkg-dev).
find_program (KOVA_PATCH_EXECUTABLE patch REQUIRED)

set (kova_juce_patches_dir "${CMAKE_CURRENT_LIST_DIR}/juce-patches")
get_target_property (kova_juce_package_modules_dir juce::juce_core INTERFACE_JUCE_MODULE_PATH)

# kova_apply_juce_patches (<scratch folder> PATCHES <patch>...)
# Applies the patches, in order, to the copies in the scratch folder.
function (kova_apply_juce_patches scratch_dir)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "" "PATCHES")

    foreach (patch IN LISTS arg_PATCHES)
        execute_process (
            COMMAND "${KOVA_PATCH_EXECUTABLE}" --batch --forward --fuzz=0 --no-backup-if-mismatch
                    --strip=1 --input "${kova_juce_patches_dir}/${patch}"
            WORKING_DIRECTORY "${scratch_dir}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if (NOT result EQUAL 0)
            message (FATAL_ERROR "The JUCE patch ${patch} does not apply to the files in ${kova_juce_package_modules_dir}:\n${output}")
        endif ()

        set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kova_juce_patches_dir}/${patch}")
    endforeach ()
endfunction ()

# kova_copy_for_patching (<scratch folder> <file under the modules folder>)
# The package's files end their lines with CRLF; the patches are kept with plain line ends.
function (kova_copy_for_patching scratch_dir file)
    file (READ "${kova_juce_package_modules_dir}/${file}" text)
    string (REPLACE "\r\n" "\n" text "${text}")
    file (WRITE "${scratch_dir}/${file}" "${text}")
    set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kova_juce_package_modules_dir}/${file}")
endfunction ()

#==============================================================================
# kova_patch_juce_module (<module> PATCHES <patch>...)
# Patches copies of the files the module's patches change (each named in a "+++ b/<module>/<file>"
# line) in a scratch folder, from which kova_use_juce_modules_folder puts the module together.
function (kova_patch_juce_module module)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "" "PATCHES")
    set (scratch_dir "${CMAKE_BINARY_DIR}/juce-patched/scratch/${module}")
    file (REMOVE_RECURSE "${scratch_dir}")

    set (patched_files)

    foreach (patch IN LISTS arg_PATCHES)
        file (STRINGS "${kova_juce_patches_dir}/${patch}" lines REGEX "^\\+\\+\\+ b/")

        foreach (line IN LISTS lines)
            string (REGEX REPLACE "^\\+\\+\\+ b/([^\t]*).*" "\\1" file "${line}")

            if (NOT file MATCHES "^${module}/")
                message (FATAL_ERROR "The JUCE patch ${patch} changes ${file}, outside ${module}")
            endif ()

            list (APPEND patched_files "${file}")
        endforeach ()
    endforeach ()

    list (REMOVE_DUPLICATES patched_files)

    foreach (file IN LISTS patched_files)
        kova_copy_for_patching ("${scratch_dir}" "${file}")
    endforeach ()

    kova_apply_juce_patches ("${scratch_dir}" PATCHES ${arg_PATCHES})
    set_property (GLOBAL APPEND PROPERTY kova_patched_juce_modules "${module}")
endfunction ()

# kova_copy_patched_juce_module (<module>)
# Every file of a patched module is a real file in the modules folder, the patched ones from the
# scratch folder and the rest from the package. A link would not do: the modules are system
# headers, whose links GCC resolves, so that a header reached through one includes its neighbours
# from the package's folder, past the patched files. Copied only when it changed, so that a
# configure rebuilds nothing needlessly.
function (kova_copy_patched_juce_module module)
    set (scratch_dir "${CMAKE_BINARY_DIR}/juce-patched/scratch/${module}")
    file (GLOB_RECURSE files LIST_DIRECTORIES FALSE RELATIVE "${kova_juce_package_modules_dir}"
          "${kova_juce_package_modules_dir}/${module}/*")

    foreach (file IN LISTS files)
        set (source "${kova_juce_package_modules_dir}/${file}")

        if (EXISTS "${scratch_dir}/${file}")
            set (source "${scratch_dir}/${file}")
        endif ()

        get_filename_component (folder "${kova_juce_modules_dir}/${file}" DIRECTORY)
        file (MAKE_DIRECTORY "${folder}")
        file (COPY_FILE "${source}" "${kova_juce_modules_dir}/${file}" ONLY_IF_DIFFERENT)
    endforeach ()
endfunction ()

# Makes the modules folder: a copy of each patched module, a link to the package's folder for each
# other. Then every JUCE target takes its modules from it: the include folder every module names,
# the modules' compiled units and the path JUCE records for each module. Called once, after the
# modules are patched.
#
# The folder is named after the set of patched modules. A module that turns from a link into a
# copy changes no file that a unit compiled before lists among its headers (the compiler named
# the package's), so only a new command line, with a new include folder, compiles those units
# again; a folder of an earlier set, or of a configure that linked the patched modules' other
# files, is removed.
function (kova_use_juce_modules_folder)
    get_property (modules GLOBAL PROPERTY _juce_module_names)
    get_property (patched_modules GLOBAL PROPERTY kova_patched_juce_modules)

    list (SORT patched_modules)
    string (MD5 layout "${patched_modules}")
    string (SUBSTRING "${layout}" 0 8 layout)
    set (layout_dir "${CMAKE_BINARY_DIR}/juce-patched/layout-${layout}")
    set (kova_juce_modules_dir "${layout_dir}/modules")
    set (kova_juce_modules_dir "${kova_juce_modules_dir}" PARENT_SCOPE)

    file (GLOB earlier_dirs LIST_DIRECTORIES TRUE "${CMAKE_BINARY_DIR}/juce-patched/layout-*")
    list (REMOVE_ITEM earlier_dirs "${layout_dir}")
    file (REMOVE_RECURSE ${earlier_dirs} "${CMAKE_BINARY_DIR}/juce-modules" "${CMAKE_BINARY_DIR}/engine-juce-modules")
    file (MAKE_DIRECTORY "${kova_juce_modules_dir}")

    foreach (module IN LISTS modules)
        if (module IN_LIST patched_modules)
            kova_copy_patched_juce_module ("${module}")
        else ()
            file (CREATE_LINK "${kova_juce_package_modules_dir}/${module}" "${kova_juce_modules_dir}/${module}" SYMBOLIC)
        endif ()
    endforeach ()

    get_property (targets DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)

    foreach (target IN LISTS targets)
        foreach (property IN ITEMS INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
                                   INTERFACE_SOURCES INTERFACE_COMPILE_OPTIONS INTERFACE_JUCE_MODULE_PATH)
            get_target_property (value ${target} ${property})

            if (value)
                string (REPLACE "${kova_juce_package_modules_dir}" "${kova_juce_modules_dir}" value "${value}")
                set_property (TARGET ${target} PROPERTY ${property} "${value}")
            endif ()
        endforeach ()
    endforeach ()
endfunction ()

# No target may name the package's modules folder (an include folder, a source, an option): through
# it a translation unit would see a packaged header that a patch changes, and two versions of one
# class in a program break it. Checked over every target, ours and JUCE's, once the whole project
# is configured.
function (kova_check_juce_modules_folder)
    set (folders "${PROJECT_SOURCE_DIR}")
    set (offending)

    while (folders)
        list (POP_FRONT folders folder)
        get_property (subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
        get_property (targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        list (APPEND folders ${subfolders})

        foreach (target IN LISTS targets)
            foreach (property IN ITEMS INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
                                       SOURCES INTERFACE_SOURCES COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS)
                get_target_property (value ${target} ${property})

                string (FIND "${value}" "${kova_juce_package_modules_dir}" at)

                if (value AND at GREATER -1)
                    list (APPEND offending "${target} (${property})")
                endif ()
            endforeach ()
        endforeach ()
    endwhile ()

    foreach (language IN ITEMS C CXX)
        string (FIND "${CMAKE_${language}_FLAGS}" "${kova_juce_package_modules_dir}" at)

        if (at GREATER -1)
            list (APPEND offending "CMAKE_${language}_FLAGS")
        endif ()
    endforeach ()

    if (offending)
        list (JOIN offending "\n  " offending)
        message (FATAL_ERROR "These reach JUCE's packaged modules, where they must use the patched ones in "
                             "${kova_juce_modules_dir}:\n  ${offending}")
    endif ()
endfunction ()

kova_patch_juce_module (juce_events
    PATCHES
        events-atomic-message-thread-id.patch)

kova_patch_juce_module (juce_gui_basics
    PATCHES
        gui-x11-missing-window-manager-atoms.patch)

kova_patch_juce_module (juce_audio_processors
    PATCHES
        processors-host-told-without-parameter-lock.patch)

kova_use_juce_modules_folder ()
cmake_language (DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL kova_check_juce_modules_folder)

#==============================================================================
# kova_patch_juce_wrapper (<format> [UNIT <unit file>] SOURCE <file under juce_audio_plugin_client>
#                          PATCHES <patch>...)
# Applies the patches, in order, to a copy of SOURCE and compiles the format's wrapper from it.
# Every format's target compiles UNIT from the copy's folder.
# UNIT is the module's file that includes SOURCE, juce_audio_plugin_client_<format>.cpp unless
# given (the VST 2.4 wrapper's is juce_audio_plugin_client_VST2.cpp).
function (kova_patch_juce_wrapper format)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "UNIT;SOURCE" "PATCHES")

    set (module juce_audio_plugin_client)
    set (module_dir "${kova_juce_modules_dir}/${module}")
    set (patched_dir "${CMAKE_BINARY_DIR}/juce-patched/${module}")
    set (scratch_dir "${CMAKE_BINARY_DIR}/juce-patched/scratch/${format}")
    set (unit "${module}_${format}.cpp")

    if (arg_UNIT)
        set (unit "${arg_UNIT}")
    endif ()

    file (REMOVE_RECURSE "${scratch_dir}")
    kova_copy_for_patching ("${scratch_dir}" "${module}/${arg_SOURCE}")
    kova_apply_juce_patches ("${scratch_dir}" PATCHES ${arg_PATCHES})

    # Copied into place only when it changed, so that a configure rebuilds no wrapper needlessly.
    # The wrapper's unit file includes it by a path relative to itself, so the unit is copied
    # beside it; the wrapper reaches the module's utility headers the same way, and a link makes
    # those the module's files, each one file to the compiler.
    get_filename_component (source_dir "${patched_dir}/${arg_SOURCE}" DIRECTORY)
    file (MAKE_DIRECTORY "${source_dir}")
    file (COPY_FILE "${scratch_dir}/${module}/${arg_SOURCE}" "${patched_dir}/${arg_SOURCE}" ONLY_IF_DIFFERENT)
    file (COPY_FILE "${module_dir}/${unit}" "${patched_dir}/${unit}" ONLY_IF_DIFFERENT)
    file (CREATE_LINK "${module_dir}/utility" "${patched_dir}/utility" SYMBOLIC)

    set (wrapper_target ${module}_${format})
    get_target_property (sources ${wrapper_target} INTERFACE_SOURCES)

    if (NOT "${module_dir}/${unit}" IN_LIST sources)
        message (FATAL_ERROR "${wrapper_target} no longer compiles ${module_dir}/${unit}: "
                             "the JUCE patches need a look at how this JUCE picks its wrapper sources")
    endif ()

    # JUCE compiles every wrapper unit into each format's target, all but the format's own left
    # empty by its build flags. Those read the source all the same: each takes the patched one.
    get_property (targets DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
    list (FILTER targets INCLUDE REGEX "^${module}_")

    foreach (target IN LISTS targets)
        get_target_property (sources ${target} INTERFACE_SOURCES)
        list (FIND sources "${module_dir}/${unit}" index)

        if (index GREATER -1)
            list (REMOVE_AT sources ${index})
            list (INSERT sources ${index} "${patched_dir}/${unit}")
            set_property (TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
        endif ()
    endforeach ()
endfunction ()

kova_patch_juce_wrapper (VST3
    SOURCE VST3/juce_VST3_Wrapper.cpp
    PATCHES
        vst3-private-data-size.patch
        vst3-private-data-tree.patch
        vst3-longer-block-than-prepared.patch
        vst3-entry-exception-barrier.patch
        vst3-reports-on-host-threads.patch)

kova_patch_juce_wrapper (LV2
    SOURCE LV2/juce_LV2_Client.cpp
    PATCHES
        lv2-state-byte-count.patch
        lv2-block-length-without-allocating.patch
        lv2-entry-exception-barrier.patch
        lv2-host-value-echo.patch
        lv2-host-set-told-back.patch)

kova_patch_juce_wrapper (VST
    UNIT juce_audio_plugin_client_VST2.cpp
    SOURCE VST/juce_VST_Wrapper.cpp
    PATCHES
        vst2-outgoing-midi-room.patch
        vst2-parameter-thread-mark.patch
        vst2-unnumbered-opcodes.patch
        vst2-entry-exception-barrier.patch
        vst2-chunk-kept-for-the-host.patch
        vst2-reports-on-host-threads.patch
        vst2-report-crossing-host-set.patch)
