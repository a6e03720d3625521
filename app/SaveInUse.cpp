/*
 * Takes the lock on a save and reports a refusal in one way for its callers: a line on stderr,
 * plus an alert unless the run is headless. The caller owns the returned lock and must keep it
 * while it uses the save.
 */
#include "SaveInUse.h"

#include <cstdio>

#include "engine/platform/Application.h"

namespace bb {
namespace {

constexpr const char* kAlertTitle = "BearBrawl";
constexpr const char* kAlertText =
    "このセーブデータは いま ほかのBearBrawlで あそんでいるよ。\n"
    "そちらを とじてから、また はじめてね。";

}  // namespace

std::unique_ptr<SaveLock> lockSaveOrSayInUse(const std::string& dataDir, bool headless) {
    auto lock = SaveLock::acquire(dataDir);
    if (lock) return lock;
    std::fprintf(stderr,
                 "bearbrawl: the save in %s is in use by another copy of the game; close that one first "
                 "(--dump-save can still read it)\n",
                 dataDir.c_str());
    if (!headless) Application::showStartupAlert(kAlertTitle, kAlertText);
    return nullptr;
}

}  // namespace bb
