/*
 * Starts a new game by renaming the save out of the way after a typed confirmation.
 * confirmAndReset() refuses without a terminal, asks its question, and calls moveAside() with a
 * fresh timeStamp() only when the answer is exactly "yes". moveAside() handles the main file and
 * its journal companions as one unit: those that exist go to one new base name, and if a rename
 * fails it tries to put back the ones already moved.
 */
#include "game/core/SaveReset.h"

#include <ctime>
#include <filesystem>
#include <istream>
#include <ostream>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// SQLite keeps recent writes beside the file while a journal is open.
constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

bool exists(const std::string& path) {
    // The overload with an error code reports failure without throwing; a path that cannot be
    // examined then counts as absent.
    std::error_code ec;
    return fs::exists(path, ec);
}

// A base name that no earlier reset has taken.
std::string freeBase(const std::string& storeFile, const std::string& stamp) {
    const std::string base = storeFile + ".reset-" + stamp;
    std::string candidate = base;
    // With file F and stamp S the names tried are F.reset-S, F.reset-S-2, F.reset-S-3 and so on.
    // The -wal name is tested too, because a reset that found no main file may have left only that
    // one.
    for (int n = 2; exists(candidate) || exists(candidate + "-wal"); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

SaveReset::Result SaveReset::confirmAndReset(const std::string& storeFile, std::istream& in,
                                             std::ostream& out, bool interactive) {
    if (!interactive) {
        out << "bearbrawl: --reset-save asks for confirmation on a terminal; nothing was changed.\n";
        return Result::NoTerminal;
    }
    out << "Start a new game? Your progress in " << storeFile
        << " will be set aside (renamed, not deleted).\nType yes to confirm: " << std::flush;
    std::string answer;
    // At end of input the answer stays empty, which counts as a refusal.
    std::getline(in, answer);
    if (answer != "yes") {
        out << "Nothing was changed.\n";
        return Result::Declined;
    }
    std::string movedTo;
    if (!moveAside(storeFile, timeStamp(), &movedTo)) {
        out << "bearbrawl: the save could not be set aside; it is unchanged.\n";
        return Result::Failed;
    }
    // Success with an empty name means moveAside() found no main file to rename.
    if (movedTo.empty()) {
        out << "There was no save yet: a new game starts.\n";
    } else {
        out << "Your old save is now " << movedTo << ". A new game starts.\n";
    }
    return Result::Reset;
}

bool SaveReset::moveAside(const std::string& storeFile, const std::string& stamp, std::string* movedTo) {
    if (movedTo) movedTo->clear();
    const std::string base = freeBase(storeFile, stamp);
    std::vector<const char*> moved;
    for (const char* suffix : kCompanions) {
        const std::string from = storeFile + suffix;
        // A file that is not there is no error; with none of the three present the call still
        // succeeds.
        if (!exists(from)) continue;
        std::error_code ec;
        fs::rename(from, base + suffix, ec);
        if (ec) {
            logError("reset: cannot move %s aside: %s", from.c_str(), ec.message().c_str());
            // A save split from its journal would lose its latest writes: put back what moved.
            for (const char* back : moved) fs::rename(base + back, storeFile + back, ec);
            return false;
        }
        // Listed only after its rename succeeded, so the loop that puts files back touches no
        // others.
        moved.push_back(suffix);
        logInfo("reset: %s moved to %s", from.c_str(), (base + suffix).c_str());
    }
    // freeBase() chose a name that was not in use, so base exists now only if the main file was
    // moved.
    if (movedTo && exists(base)) *movedTo = base;
    return true;
}

std::string SaveReset::timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 15 characters and a terminator, well within the buffer.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace bb
