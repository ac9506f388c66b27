// A test program linked with failing_allocation.cpp replaces operator new
// with one that can be told to fail once.
#pragma once

// The next allocation through operator new, from any code, throws
// std::bad_alloc; later ones succeed again.
void fail_next_allocation();
