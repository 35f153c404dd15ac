# Warnings and sanitizers for the project's own targets.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(VK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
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
