#pragma once

#include <string>

#include "engine/base/RefPtr.h"

namespace bb {

// What the battle hands on beyond its scene: the path of its last screenshot.
class GameStatus : public Ref {
public:
    static RefPtr<GameStatus> create();
    bool init() { return true; }

    // Empty when the last capture failed.
    virtual std::string getScPath() const { return scPath_; }
    virtual void setScPath(const std::string& path) { scPath_ = path; }

private:
    std::string scPath_;
};

}  // namespace bb
