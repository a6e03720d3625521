#include "engine/services/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace bb {

std::unique_ptr<SaveLock> SaveLock::acquire(const std::string& dir) {
    // flock, not fcntl: the store's own SQLite locks are fcntl locks and must stay unaffected.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unique_ptr<SaveLock>(new SaveLock(-1));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SaveLock>(new SaveLock(fd));
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace bb
