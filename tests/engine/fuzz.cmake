# Damaged-file run of the engine: the engine's sources compiled once more with
# AddressSanitizer and UndefinedBehaviorSanitizer into one small program, run
# as one test (a fixed seed, a few thousand cases, a time limit per case).
# A longer run by hand: GW_FUZZ_CASES=200000 tests/engine_fuzz
file(GLOB _gw_fuzz_engine CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp)
list(FILTER _gw_fuzz_engine EXCLUDE REGEX "/sql[^/]*\\.cpp$")   # the SQL bridge is not used here
add_executable(engine_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/engine/fuzz_main.cpp ${_gw_fuzz_engine})
target_link_libraries(engine_fuzz PRIVATE Qt6::Core PkgConfig::ICU)
gw_fuzz_test(engine_fuzz EngineFuzz)
