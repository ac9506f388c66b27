// A folder nobody can create entries in while the object lives, root
// included: the tests may run as root, for whom permission bits are no
// barrier, so root gets the immutable attribute instead.
#pragma once

#include <string>

namespace frontendtest {

class unwritable_folder {
public:
    // Makes the folder `path` (mode 0700) and locks it.
    explicit unwritable_folder(const std::string &path);
    // Unlocks it; the folder stays.
    ~unwritable_folder();
    unwritable_folder(const unwritable_folder &) = delete;
    unwritable_folder &operator=(const unwritable_folder &) = delete;

    // False when the folder could not be locked here (the file system has no
    // immutable attribute): callers skip then.
    bool ok() const { return locked; }

private:
    std::string dir;
    bool locked = false;
};

}  // namespace frontendtest
