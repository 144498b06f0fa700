# Realtime-factor benchmark: `make bench`.
find_package(benchmark REQUIRED)

file(GLOB TOPAZ_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)

if(TOPAZ_BENCH_SOURCES)
    add_executable(topaz_bench ${TOPAZ_BENCH_SOURCES})
    target_link_libraries(topaz_bench PRIVATE topaz_shared_code_headers benchmark::benchmark)
endif()
