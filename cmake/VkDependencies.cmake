# Every third-party dependency comes from Debian packages (scripts/install-deps.sh).
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS container filesystem regex)
find_package(Eigen3 3.4 REQUIRED NO_MODULE)
find_package(TBB REQUIRED)
find_package(fmt REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
find_package(ZLIB REQUIRED)
# Bullet's float build only: its double build exports the same symbol names.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(rttr CONFIG REQUIRED PATHS /usr/share/rttr/cmake)

# Boost.Stacktrace through libbacktrace gives file and line without addr2line.
find_library(VK_BACKTRACE_LIB backtrace PATHS /usr/lib/gcc/x86_64-linux-gnu/12 REQUIRED)
add_library(vk_stacktrace INTERFACE)
target_compile_definitions(vk_stacktrace INTERFACE BOOST_STACKTRACE_USE_BACKTRACE)
target_link_libraries(vk_stacktrace INTERFACE ${VK_BACKTRACE_LIB} ${CMAKE_DL_LIBS})

# RTTR's headers warn heavily; include them as system headers.
add_library(vk_rttr INTERFACE)
get_target_property(_rttr_inc RTTR::Core INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(vk_rttr SYSTEM INTERFACE ${_rttr_inc})
target_link_libraries(vk_rttr INTERFACE RTTR::Core)

# The shared test fixtures report through GoogleTest, so the benchmarks need it too.
if(VK_BUILD_TESTS OR VK_BUILD_BENCHMARKS)
  find_package(GTest REQUIRED)
endif()
if(VK_BUILD_TESTS)
  include(GoogleTest)
endif()
if(VK_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

set(VK_PYTHON /usr/bin/python3 CACHE FILEPATH "Debian's Python with numpy and scipy, for outside checks in tests")
