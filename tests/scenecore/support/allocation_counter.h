#pragma once

// Linking the allocation_counter library replaces the global operator new and delete of the
// whole executable with counting forms over malloc, so that a test or benchmark can show that
// a path allocates nothing.
namespace test_support {

// Allocations made through operator new so far, on every thread.
long allocationCount() noexcept;

}  // namespace test_support
