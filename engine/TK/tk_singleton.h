// One live instance per class, reachable class-wide. A second construction,
// a destruction with none registered, or asking for a missing instance raises
// tk_mail_assertion ("tk_singl", lines 35, 46, 59).
#pragma once

#include "tk_exception.h"

template <class T>
class tk_singleton {
public:
    tk_singleton(const tk_singleton &) = delete;
    tk_singleton &operator=(const tk_singleton &) = delete;

    static T &instance() {
        if (!instance_ptr) throw tk_mail_assertion("tk_singl", 59);
        return *static_cast<T *>(instance_ptr);
    }
    // For callers that must not fail when none lives (the tracer).
    static T *instance_or_null() { return static_cast<T *>(instance_ptr); }
    static bool exists() { return instance_ptr != nullptr; }

protected:
    tk_singleton() {
        if (instance_ptr) throw tk_mail_assertion("tk_singl", 35);
        // Kept as the base: the T part does not exist yet while this runs.
        instance_ptr = this;
    }
    // May throw: destroying with none registered is an internal error.
    virtual ~tk_singleton() noexcept(false) {
        if (!instance_ptr) throw tk_mail_assertion("tk_singl", 46);
        instance_ptr = nullptr;
    }

private:
    static inline tk_singleton *instance_ptr = nullptr;
};
