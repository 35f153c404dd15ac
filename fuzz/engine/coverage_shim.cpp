// Coverage of GCC-compiled code for libFuzzer.
//
// The scene library only compiles with GCC (RTTR's headers fail under Debian's clang in
// C++20), and afl++'s GCC plugin refuses Debian's current GCC build. GCC's
// -fsanitize-coverage=trace-pc calls __sanitizer_cov_trace_pc on every basic block, which
// libFuzzer no longer counts; this file counts them instead, AFL style: each pair of
// consecutive blocks (an edge) hashed into one 8-bit counter of a table libFuzzer reads
// like clang's inline counters. trace-cmp's callbacks go straight to libFuzzer, which
// uses them to solve comparisons.

#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(std::uint8_t* begin, std::uint8_t* end);
extern "C" void __sanitizer_cov_pcs_init(const std::uintptr_t* begin, const std::uintptr_t* end);

namespace {

constexpr unsigned kBits = 18;
constexpr std::size_t kSize = std::size_t(1) << kBits;

alignas(64) std::uint8_t counters[kSize];
// libFuzzer wants one (address, flags) pair per counter; the edge numbers stand in for
// addresses, which only its coverage printouts use.
std::uintptr_t pcs[2 * kSize];
thread_local std::uintptr_t previousBlock;

}  // namespace

#define VK_UNINSTRUMENTED __attribute__((no_sanitize_coverage, no_sanitize_address, no_sanitize_undefined))

extern "C" VK_UNINSTRUMENTED void __sanitizer_cov_trace_pc() {
    const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    const std::uintptr_t block = (pc * 0x9E3779B97F4A7C15ull) >> (64 - kBits);
    ++counters[(block ^ previousBlock) & (kSize - 1)];
    // Halved so that A then B and B then A count apart, and a block's loop onto itself too.
    previousBlock = block >> 1;
}

// GCC's trace-cmp also reports floating-point comparisons, which libFuzzer does not take.
extern "C" VK_UNINSTRUMENTED void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" VK_UNINSTRUMENTED void __sanitizer_cov_trace_cmpd(double, double) {}

namespace {

VK_UNINSTRUMENTED __attribute__((constructor)) void registerCounters() {
    for (std::size_t i = 0; i < kSize; ++i) pcs[2 * i] = i + 1;
    __sanitizer_cov_8bit_counters_init(counters, counters + kSize);
    __sanitizer_cov_pcs_init(pcs, pcs + 2 * kSize);
}

}  // namespace
