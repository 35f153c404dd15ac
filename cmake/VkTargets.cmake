# vk_add_subdirectories(<dir>...): adds each folder; a listed folder without a CMakeLists.txt
# stops the configure, so a mistyped or moved folder cannot drop out of the build unnoticed.
function(vk_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "Listed folder ${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# vk_add_library(<name> [PUBLIC_LINK ...] [PRIVATE_LINK ...])
# A shared library of the project; folders add their sources with target_sources.
# The include roots are src/ and lib/, so headers are named from there
# ("common/guid.h", "logger/scoped_logger.h").
function(vk_add_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
  # The anchor keeps a library valid while its folders are still being filled.
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${name}_anchor.cpp)
  if(NOT EXISTS ${anchor})
    file(WRITE ${anchor} "// Intentionally empty.\n")
  endif()
  add_library(${name} SHARED ${anchor})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/lib)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK} PRIVATE ${ARG_PRIVATE_LINK})
endfunction()

# vk_add_test(<name> LABEL <label> SOURCES ... [LIBS ...])
# A GoogleTest executable whose tests are discovered by ctest, labelled by library.
function(vk_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Shared test helpers are named from tests/ ("support/log_capture.h").
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VK_PYTHON="${VK_PYTHON}"
    VK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 600)
endfunction()

# vk_add_benchmark(<name> SOURCES ... [LIBS ...])
# A Google Benchmark executable; ctest runs it once, briefly, as a smoke test (label "bench").
function(vk_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE VK_PYTHON="${VK_PYTHON}" VK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(TARGET ${name})
    add_test(NAME bench.${name} COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench TIMEOUT 900 RUN_SERIAL TRUE ENVIRONMENT VK_BENCH_SMOKE=1)
  endif()
endfunction()
