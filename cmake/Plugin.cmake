# The instrument: one shared-code library that the VST3, the Standalone, the tests and the
# benchmark all link, so JUCE and our sources compile once.
set(TOPAZ_MANUFACTURER_CODE "Crvl" CACHE STRING "Four-character manufacturer code")
set(TOPAZ_PLUGIN_CODE "Tzwv" CACHE STRING "Four-character plug-in code")

# The edition word, shown after the version and ending the product name.
set(TOPAZ_EDITION "Vesper")

juce_add_plugin(TopazWrenVesper
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "Corvid Lane"
    COMPANY_WEBSITE "https://corvidlane.example"
    PRODUCT_NAME "Topaz Wren ${TOPAZ_EDITION}"
    PLUGIN_MANUFACTURER_CODE ${TOPAZ_MANUFACTURER_CODE}
    PLUGIN_CODE ${TOPAZ_PLUGIN_CODE}
    FORMATS VST3 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB_RECURSE TOPAZ_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/engine/*.cpp
    ${CMAKE_SOURCE_DIR}/presets/*.cpp
    ${CMAKE_SOURCE_DIR}/editor/*.cpp)

file(GLOB_RECURSE TOPAZ_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)

target_sources(TopazWrenVesper PRIVATE ${TOPAZ_SOURCES})
target_include_directories(TopazWrenVesper PUBLIC ${CMAKE_SOURCE_DIR})
# product/ProductIdentity.h takes the edition from here, the rest from JUCE's plug-in definitions.
target_compile_definitions(TopazWrenVesper PUBLIC TOPAZ_EDITION="${TOPAZ_EDITION}")

target_link_libraries(TopazWrenVesper
    PRIVATE
        TopazAssets
        ${TOPAZ_JUCE_MODULES}
    PUBLIC
        topaz_juce_settings)

# Without TOPAZ_BUILD_PLUGIN (e.g. sanitizer builds) the formats are only built on request.
if(NOT TOPAZ_BUILD_PLUGIN)
    set_target_properties(TopazWrenVesper_VST3 TopazWrenVesper_Standalone PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

if(TOPAZ_APP_SOURCES AND TARGET TopazWrenVesper_Standalone)
    target_sources(TopazWrenVesper_Standalone PRIVATE ${TOPAZ_APP_SOURCES})
    target_compile_definitions(TopazWrenVesper_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
endif()

# Lets other targets compile against JUCE's headers with the plug-in's settings, without
# compiling JUCE's sources a second time.
add_library(topaz_shared_code_headers INTERFACE)
target_include_directories(topaz_shared_code_headers INTERFACE
    $<TARGET_PROPERTY:TopazWrenVesper,INCLUDE_DIRECTORIES>)
target_compile_definitions(topaz_shared_code_headers INTERFACE
    $<TARGET_PROPERTY:TopazWrenVesper,COMPILE_DEFINITIONS>)
target_link_libraries(topaz_shared_code_headers INTERFACE TopazWrenVesper)

if(TARGET TopazWrenVesper_VST3)
    set(TOPAZ_VST3_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:TopazWrenVesper_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
endif()
