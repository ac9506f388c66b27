/*
 * Replaces the global operator new with malloc, failing exactly once per arming (the exchange
 * reads and clears the flag in one step) and adding up requested bytes; both deletes release with
 * free.
 */
#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> armed{false};
std::atomic<std::size_t> handed_out{0};
}

void fail_next_allocation() { armed = true; }

std::size_t bytes_allocated() { return handed_out; }

void *operator new(std::size_t size) {
    if (armed.exchange(false)) throw std::bad_alloc();
    // A zero-byte request still gets its own block but adds nothing to the count.
    if (void *p = std::malloc(size ? size : 1)) {
        handed_out += size;
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
