/*
 * Locks a new folder against new entries, with mode 0500 for ordinary users and chattr's immutable
 * flag for root, whom permission bits do not stop; the destructor undoes whichever lock applies.
 */
#include "unwritable_folder.h"

#include "run_process.h"

#include <sys/stat.h>
#include <unistd.h>

namespace frontendtest {

unwritable_folder::unwritable_folder(const std::string &path) : dir(path)
{
    ::mkdir(dir.c_str(), 0700);
    if (::geteuid() != 0)
        locked = ::chmod(dir.c_str(), 0500) == 0;
    else
        locked = testsupport::run_process({"chattr", "+i", dir}, 30).exit_code == 0;
}

unwritable_folder::~unwritable_folder()
{
    if (::geteuid() != 0)
        ::chmod(dir.c_str(), 0700);
    else if (locked)
        testsupport::run_process({"chattr", "-i", dir}, 30);
}

}  // namespace frontendtest
