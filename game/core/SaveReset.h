#pragma once

#include <iosfwd>
#include <string>

namespace bb {

// Starting over from the command line. The old save is never deleted: it is renamed aside
// with a time stamp, so a reset made by mistake is undone by renaming it back.
class SaveReset {
public:
    enum class Result {
        Reset,       // the save was moved aside (or there was none): the next load is a new game
        Declined,    // the player did not answer "yes"
        NoTerminal,  // nobody to ask: refused without touching anything
        Failed,      // the save could not be moved; it is still in place
    };

    // Asks on out and reads one answer line from in; only "yes" goes ahead. With interactive
    // false (no terminal) it refuses without asking.
    static Result confirmAndReset(const std::string& storeFile, std::istream& in, std::ostream& out,
                                  bool interactive);
    // Moves the store file and its -wal/-shm companions to "<name>.reset-<stamp>[-n]<suffix>";
    // movedTo gets the new name of the main file (empty when there was none).
    static bool moveAside(const std::string& storeFile, const std::string& stamp, std::string* movedTo);
    // Local time as "YYYYMMDD-HHMMSS".
    static std::string timeStamp();
};

}  // namespace bb
