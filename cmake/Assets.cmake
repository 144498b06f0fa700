# The three embedded typefaces, compiled in as binary data.
juce_add_binary_data(TopazAssets
    NAMESPACE BinaryData
    HEADER_NAME BinaryData.h
    SOURCES
        ${CMAKE_SOURCE_DIR}/assets/Cinzel-Bold.ttf
        ${CMAKE_SOURCE_DIR}/assets/Montserrat-Bold.ttf
        ${CMAKE_SOURCE_DIR}/assets/Montserrat-SemiBold.ttf)

set_target_properties(TopazAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)
