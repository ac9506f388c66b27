// A test program linked with failing_allocation.cpp replaces operator new
// with one that can be told to fail once, and that counts what it gives.
#pragma once

#include <cstddef>

// The next allocation through operator new, from any code, throws
// std::bad_alloc; later ones succeed again.
void fail_next_allocation();

// Bytes operator new has handed out since the program started.
std::size_t bytes_allocated();
