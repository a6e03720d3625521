#pragma once

#include <memory>
#include <string>

namespace bb {

// One game per save. The copy of the game that writes a save holds this lock on the save's
// folder for as long as it runs; the system drops it when the process ends, however it ends,
// so a killed game never leaves a stale lock behind. Tools that only read a save (the dumps)
// do not take it.
class SaveLock {
public:
    // The lock on dir, or nothing when another process holds it. A folder that cannot be
    // opened for locking is not treated as in use: the store reports its own problems with it.
    static std::unique_ptr<SaveLock> acquire(const std::string& dir);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace bb
