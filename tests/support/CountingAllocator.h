#pragma once
// Counts heap allocations made through operator new, for tests that check a steady frame
// touches no heap. Linking this into a test program replaces the global operator new there.

namespace engine::test {

// Allocations made so far in this process.
long AllocationCount();

}  // namespace engine::test
