# Warnings and sanitizers for the project's own targets. Third-party code comes from Debian
# packages through system include paths, so -Werror only reaches the project's sources.
option(VK_WERROR "Treat compiler warnings as errors in the project's targets" ON)
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(VK_WERROR)
  add_compile_options(-Werror)
endif()

if(VK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The instrumentation confuses GCC's flow analysis: it reports Boost.Optional inside
  # Boost.Signals2 and Boost.Graph as maybe uninitialized. The plain build keeps the check.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VK_FUZZ_ENGINE)
  # Block and comparison callbacks for the fuzzing engine (fuzz/engine/coverage_shim.cpp).
  add_compile_options(-fsanitize-coverage=trace-pc,trace-cmp)
endif()

find_program(VK_CCACHE ccache)
if(VK_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VK_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VK_CCACHE})
endif()

# Shared libraries find each other beside the binaries of the build tree.
set(CMAKE_BUILD_RPATH ${CMAKE_BINARY_DIR}/shlib)
