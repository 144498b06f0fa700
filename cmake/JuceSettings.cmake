# Every JUCE setting and compiler flag the project uses, in one INTERFACE target.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TOPAZ_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)

add_library(topaz_juce_settings INTERFACE)

target_compile_definitions(topaz_juce_settings INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_JACK=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_link_libraries(topaz_juce_settings INTERFACE
    PkgConfig::TOPAZ_CODECS
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# The NaN guards rely on std::isfinite, so fast-math must stay off.
target_compile_options(topaz_juce_settings INTERFACE -fno-fast-math -fno-finite-math-only)

# Sanitizer builds stop at the first finding. float-cast-overflow (a float too large or not
# a number converted to an integer) is not part of GCC's "undefined" group, so it is named.
if(TOPAZ_SANITIZE)
    target_compile_options(topaz_juce_settings INTERFACE -fsanitize=address,undefined,float-cast-overflow
        -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(topaz_juce_settings INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

if(TOPAZ_TSAN)
    target_compile_options(topaz_juce_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(topaz_juce_settings INTERFACE -fsanitize=thread)
endif()

set(TOPAZ_JUCE_MODULES
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_audio_utils
    juce::juce_core
    juce::juce_data_structures
    juce::juce_events
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra)
