# The standalone application's tests: the application object runs inside the test process,
# on the virtual display. ctest starts one process per case, and each gets a fresh home.
# The test binary compiles the application's sources itself (all but its entry point), so
# it also builds where the Standalone format is left out.
file(GLOB TOPAZ_APP_UNDER_TEST CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER TOPAZ_APP_UNDER_TEST EXCLUDE REGEX "/app/Main\\.cpp$")
file(GLOB TOPAZ_APP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/app/*.cpp)

if(TOPAZ_APP_UNDER_TEST)
    add_executable(topaz_app_tests
        ${TOPAZ_APP_UNDER_TEST}
        ${TOPAZ_APP_TEST_SOURCES}
        ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp
        ${CMAKE_SOURCE_DIR}/tests/editor/DisplayEnvironment.cpp
        ${CMAKE_SOURCE_DIR}/tests/editor/XErrorHandler.cpp)
    target_include_directories(topaz_app_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    find_package(X11 REQUIRED)
    target_link_libraries(topaz_app_tests PRIVATE topaz_shared_code_headers GTest::gtest X11::X11)
    # Suites that start a window manager run alone, as the display-bound editor tests do:
    # the manager takes every window on the display.
    set(TOPAZ_APP_DISPLAY_BOUND_TESTS "${TOPAZ_DISPLAY_BOUND_TESTS}:*WindowManager*")
    gtest_discover_tests(topaz_app_tests
        DISCOVERY_TIMEOUT 120
        TEST_FILTER "-${TOPAZ_APP_DISPLAY_BOUND_TESTS}")
    gtest_discover_tests(topaz_app_tests
        DISCOVERY_TIMEOUT 120
        TEST_FILTER "${TOPAZ_APP_DISPLAY_BOUND_TESTS}"
        PROPERTIES RUN_SERIAL TRUE)
endif()
