# The layers of the plug-in, each compiled once:
#
#   kova_juce    JUCE's modules, compiled once with the plug-in's JUCE configuration
#   kova_engine  src/common, src/engine, src/modulation, src/midifx: sees only juce_core,
#                juce_events, juce_data_structures, juce_audio_basics and juce_dsp
#   kova_core    src/core: processor, parameters, state, settings
#   kova_gui     src/gui: the widget kit (gui/kit) below the panels (gui/sequencers,
#                gui/modulation, gui/midifx) below the editor (gui/editor); one library, its
#                layering checked by the includes (CheckGuiLayers.cmake, test kova_gui_layers)
#
# The plug-in's own target (juce_add_plugin) holds only the entry point and links kova_gui.
# Tests link the lowest layer they need.

set (KOVA_JUCE_CONFIG
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    # A VST3 host should see our 390 parameters, not thousands of MIDI CC parameters.
    JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# The JUCE headers every layer precompiles; the engine's list is the whole of what it may use.
set (KOVA_ENGINE_JUCE_MODULES juce_core juce_events juce_data_structures juce_audio_basics juce_audio_formats juce_dsp)
set (KOVA_ENGINE_PCH
    <juce_core/juce_core.h> <juce_events/juce_events.h> <juce_data_structures/juce_data_structures.h>
    <juce_audio_basics/juce_audio_basics.h> <juce_dsp/juce_dsp.h>
    <algorithm> <array> <atomic> <cmath> <memory> <vector>)
set (KOVA_CORE_PCH ${KOVA_ENGINE_PCH} <juce_audio_processors/juce_audio_processors.h>)
set (KOVA_GUI_PCH ${KOVA_CORE_PCH} <juce_gui_basics/juce_gui_basics.h> <juce_gui_extra/juce_gui_extra.h>)

# ccache takes a source compiled with a precompiled header only under its "pch_defines" and
# "time_macros" sloppiness; without them it compiles every such source again ("Could not use
# precompiled header"), a third of a clean build. The headers and .gch files a clean build writes
# are newer than the compilations that read them, which its "include_file_mtime" and
# "include_file_ctime" allow. A ccache launcher gets these itself, whatever the environment says.
set (KOVA_CCACHE_SLOPPINESS pch_defines,time_macros,include_file_mtime,include_file_ctime)
foreach (lang IN ITEMS C CXX)
    if (CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
        set (CMAKE_${lang}_COMPILER_LAUNCHER
             "${CMAKE_COMMAND}" -E env "CCACHE_SLOPPINESS=${KOVA_CCACHE_SLOPPINESS}" ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif ()
endforeach ()

# JUCE's recommended warnings, except that its set turns implicit fall-through off, which matters
# for this code. The set is copied without that flag: an interface's own options come before those
# of the interfaces it links, so a flag added after linking it would lose.
add_library (kova_warnings INTERFACE)
get_target_property (kova_juce_warning_flags juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)
list (REMOVE_ITEM kova_juce_warning_flags -Wno-implicit-fallthrough)
target_link_libraries (kova_warnings INTERFACE juce::juce_recommended_config_flags)
target_compile_options (kova_warnings INTERFACE ${kova_juce_warning_flags} $<$<COMPILE_LANGUAGE:CXX>:-Wimplicit-fallthrough>)

#==============================================================================
add_library (kova_juce STATIC)
target_link_libraries (kova_juce
    PRIVATE
        juce::juce_audio_processors
        # For its keyboard component, which the MIDI map window shows.
        juce::juce_audio_utils
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        # Debian's JUCE draws on the system's image libraries; they must follow JUCE on the
        # link line.
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        juce::juce_recommended_config_flags)
target_compile_definitions (kova_juce PUBLIC ${KOVA_JUCE_CONFIG})
# JUCE's own code is not ours to warn about.
target_compile_options (kova_juce PRIVATE -w)
# A host that has a JUCE of its own loads the plug-in: nothing of ours or of our JUCE may be
# exported and bind to the host's symbols.
set_target_properties (kova_juce PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# What code built on JUCE sees: the modules' definitions and include folders, without compiling
# the modules again.
add_library (kova_juce_api INTERFACE)
target_compile_definitions (kova_juce_api INTERFACE $<TARGET_PROPERTY:kova_juce,COMPILE_DEFINITIONS>)
target_include_directories (kova_juce_api SYSTEM INTERFACE $<TARGET_PROPERTY:kova_juce,INCLUDE_DIRECTORIES>)
target_link_libraries (kova_juce_api INTERFACE kova_juce kova_warnings)

# The engine layer's view of JUCE: a folder holding only the modules it may include, so that an
# include of any other module (juce_audio_processors, juce_gui_basics, ...) fails to compile. It
# lies beside the modules folder, whose name changes with the set of patched modules, so that the
# engine's units, whose command names no other JUCE folder, compile again when it does.
get_target_property (kova_juce_modules_dir juce::juce_core INTERFACE_JUCE_MODULE_PATH)
get_filename_component (kova_engine_modules_dir "${kova_juce_modules_dir}" DIRECTORY)
set (kova_engine_modules_dir "${kova_engine_modules_dir}/engine-modules")
file (MAKE_DIRECTORY "${kova_engine_modules_dir}")
foreach (module IN LISTS KOVA_ENGINE_JUCE_MODULES)
    file (CREATE_LINK "${kova_juce_modules_dir}/${module}" "${kova_engine_modules_dir}/${module}" SYMBOLIC)
endforeach ()

add_library (kova_juce_engine_api INTERFACE)
target_compile_definitions (kova_juce_engine_api INTERFACE $<TARGET_PROPERTY:kova_juce,COMPILE_DEFINITIONS>)
target_include_directories (kova_juce_engine_api SYSTEM INTERFACE "${kova_engine_modules_dir}")
target_link_libraries (kova_juce_engine_api INTERFACE kova_juce kova_warnings)

#==============================================================================
# Our own targets compile their sources in batches when KOVA_UNITY_BUILD is on (JUCE's modules
# are batched by JUCE already).
function (kova_batch_sources target)
    set_target_properties (${target} PROPERTIES UNITY_BUILD ${KOVA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 12)
endfunction ()

function (kova_add_layer name)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "" "FOLDERS;LINK;PCH")
    set (sources)
    foreach (folder IN LISTS arg_FOLDERS)
        file (GLOB_RECURSE folder_sources CONFIGURE_DEPENDS
              "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
        list (APPEND sources ${folder_sources})
    endforeach ()
    add_library (${name} STATIC ${sources})
    target_include_directories (${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries (${name} PUBLIC ${arg_LINK})
    target_precompile_headers (${name} PRIVATE ${arg_PCH})
    set_target_properties (${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    kova_batch_sources (${name})
endfunction ()

kova_add_layer (kova_engine FOLDERS common engine modulation midifx LINK kova_juce_engine_api PCH ${KOVA_ENGINE_PCH})
# Untrusted XML (states, presets, settings) is parsed by expat, which neither recurses on its
# input nor takes more than linear time.
find_package (EXPAT REQUIRED)
kova_add_layer (kova_core FOLDERS core LINK kova_engine kova_juce_api EXPAT::EXPAT PCH ${KOVA_CORE_PCH})
target_compile_definitions (kova_core PRIVATE KOVA_PLUGIN_VERSION="${PROJECT_VERSION}")
# The widget kit's embedded typefaces (target kova_resources).
include ("${CMAKE_CURRENT_LIST_DIR}/KovaResources.cmake")
kova_add_layer (kova_gui FOLDERS gui LINK kova_core kova_resources PCH ${KOVA_GUI_PCH})

# Precompiled headers for a test or tool target of the given layer.
function (kova_precompile_for target layer)
    string (TOUPPER "${layer}" upper)
    target_precompile_headers (${target} PRIVATE ${KOVA_${upper}_PCH})
endfunction ()

# The JUCE configuration of our own plug-in hosts (the real-host tests and the cost-per-block
# host): VST3 and LV2 hosting on, everything they do not need off.
add_library (kova_juce_hosting_config INTERFACE)
target_compile_definitions (kova_juce_hosting_config
    INTERFACE
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_PLUGINHOST_VST=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0)
