# Unit and integration tests (one binary over the shared-code library), the editor tests
# (a second binary, run on an X display), and the host-side test, which loads the built
# VST3 bundle through JUCE's own VST3 hosting.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE TOPAZ_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER TOPAZ_TEST_SOURCES EXCLUDE REGEX "/tests/(host|editor|app)/")

add_executable(topaz_tests ${TOPAZ_TEST_SOURCES})
target_include_directories(topaz_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(topaz_tests PRIVATE topaz_shared_code_headers GTest::gtest)
gtest_discover_tests(topaz_tests
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "TOPAZ_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures")

# Editor tests: failed pixel checks leave their images beside LastTest.log. Suites that rely
# on the display's real input focus or XTest (names ending in XTest, or containing Focus)
# run alone, since every test process shares one display.
set(TOPAZ_TEST_ARTIFACTS "${CMAKE_BINARY_DIR}/Testing/Temporary")
set(TOPAZ_DISPLAY_BOUND_TESTS "*XTest.*:*Focus*")

file(GLOB_RECURSE TOPAZ_EDITOR_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/editor/*.cpp)

add_executable(topaz_editor_tests ${TOPAZ_EDITOR_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
target_include_directories(topaz_editor_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(topaz_editor_tests PRIVATE
    TOPAZ_DEFAULT_ARTIFACTS="${TOPAZ_TEST_ARTIFACTS}"
    TOPAZ_PROJECT_VERSION="${PROJECT_VERSION}")
find_package(X11 REQUIRED)
target_link_libraries(topaz_editor_tests PRIVATE topaz_shared_code_headers GTest::gtest X11::X11)
# XTest: key events made by the X server, for the computer-keys tests.
target_link_libraries(topaz_editor_tests PRIVATE X11::Xtst)
gtest_discover_tests(topaz_editor_tests
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "-${TOPAZ_DISPLAY_BOUND_TESTS}"
    TEST_LIST topaz_editor_parallel_tests)
gtest_discover_tests(topaz_editor_tests
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "${TOPAZ_DISPLAY_BOUND_TESTS}"
    TEST_LIST topaz_editor_serial_tests
    PROPERTIES RUN_SERIAL TRUE)

# Discovery splits every list in PROPERTIES, so the two-variable environment is set by a
# file that ctest reads after the discovered tests.
set(TOPAZ_EDITOR_TEST_PROPERTIES "${CMAKE_CURRENT_BINARY_DIR}/topaz_editor_tests_environment.cmake")
file(WRITE "${TOPAZ_EDITOR_TEST_PROPERTIES}"
"foreach(test IN LISTS topaz_editor_parallel_tests topaz_editor_serial_tests)
    set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT
        \"TOPAZ_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures;TOPAZ_TEST_ARTIFACTS=${TOPAZ_TEST_ARTIFACTS}\")
endforeach()
")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${TOPAZ_EDITOR_TEST_PROPERTIES}")

if(TOPAZ_BUILD_PLUGIN)
    file(GLOB TOPAZ_HOST_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)

    juce_add_console_app(topaz_host_tests PRODUCT_NAME "Topaz Host Tests")
    target_sources(topaz_host_tests PRIVATE ${TOPAZ_HOST_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/editor/XErrorHandler.cpp)
    target_include_directories(topaz_host_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(topaz_host_tests PRIVATE
        JUCE_PLUGINHOST_VST3=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        TOPAZ_VST3_BUNDLE="${TOPAZ_VST3_BUNDLE}")
    target_link_libraries(topaz_host_tests PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_recommended_config_flags
        PkgConfig::TOPAZ_CODECS
        GTest::gtest
        X11::X11
        X11::Xtst)
    add_dependencies(topaz_host_tests TopazWrenVesper_VST3)
    # XTest clicks on the plug-in's view, as a host's user makes them, run alone too.
    gtest_discover_tests(topaz_host_tests
        DISCOVERY_TIMEOUT 120
        TEST_FILTER "-${TOPAZ_DISPLAY_BOUND_TESTS}"
        TEST_LIST topaz_host_parallel_tests)
    gtest_discover_tests(topaz_host_tests
        DISCOVERY_TIMEOUT 120
        TEST_FILTER "${TOPAZ_DISPLAY_BOUND_TESTS}"
        TEST_LIST topaz_host_serial_tests
        PROPERTIES RUN_SERIAL TRUE)
endif()

include(cmake/AppTests.cmake)
