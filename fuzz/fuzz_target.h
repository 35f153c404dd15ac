#pragma once

// What every fuzz target shares: libFuzzer's entry point, which the replay driver and the
// fuzzing engine both call, and the way a target reports a broken promise of a reader.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Feeds one input to a reader; returns 0. A crash, a sanitizer report, an exception the
// reader does not document or a finding() ends the process, which the engine records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vk_fuzz {

// Reports a broken promise of a reader (a round trip that changed the value) and aborts,
// so the engine keeps the input like a crash.
[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The input as text.
inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace vk_fuzz
