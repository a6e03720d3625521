#pragma once

#include <memory>
#include <string>

#include "engine/services/SaveLock.h"

namespace bb {

// The lock on the save in dataDir for a program that writes it. When another copy of the game
// holds it, says so on stderr (and, with a window, in an alert) and returns nothing: the caller
// stops with status 1.
std::unique_ptr<SaveLock> lockSaveOrSayInUse(const std::string& dataDir, bool headless);

}  // namespace bb
