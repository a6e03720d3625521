#pragma once

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "SkillBattle.h"
#include "game/battle/GO_Chara.h"
#include "game/stamps/RefBuff.h"
#include "game/stamps/RefStampBear.h"

namespace bb::test {

inline constexpr float kNear = 0.05f;
inline constexpr float kJustAfter = 0.05f;

using Maker = RefPtr<RefStamp> (*)();
inline constexpr Maker kPunch = makeStamp<RefStampBearPunch>;
inline constexpr Maker kJump = makeStamp<RefStampBearJump>;
inline constexpr Maker kSha = makeStamp<RefStampBearSha>;
inline constexpr Maker kGuard = makeStamp<RefStampBearGuard>;
inline constexpr Maker kHiraniHirani = makeStamp<RefStampBearHiraniHirani>;
inline constexpr Maker kMagokoro = makeStamp<RefStampBearMagokoro>;
inline constexpr Maker kManta = makeStamp<RefStampBearManta>;
inline constexpr Maker kStamp = makeStamp<RefStampBearStamp>;
inline constexpr Maker kRolling = makeStamp<RefStampBearRolling>;
inline constexpr Maker kShower = makeStamp<RefStampBearShower>;
inline constexpr Maker kSalmonMissile = makeStamp<RefStampBearSalmonMissile>;
inline constexpr Maker kSinkuzan = makeStamp<RefStampBearSinkuzan>;
inline constexpr Maker kTetsuzanko = makeStamp<RefStampBearTetsuzanko>;
inline constexpr Maker kShockWave = makeStamp<RefStampBearShockWave>;
inline constexpr Maker kCoffee = makeStamp<RefStampBearCoffee>;
inline constexpr Maker kFire = makeStamp<RefStampBearFire>;

// Every case table below names its rows; failures print the name.
template <class Case>
requires requires(const Case& c) {
    c.name;
    c.make;
}
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Test names from the case names.
inline std::string caseName(const char* name) {
    std::string out;
    bool upper = true;
    for (const char* p = name; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            out += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

// Attack 10 and defence 10 on both fighters, so every size formula below is worked by hand and a
// wrong coefficient shows.
class BearSkill : public SkillBattle {
protected:
    void SetUp() override {
        SkillBattle::SetUp();
        setBear(10, 10);
        ma()->getRefChara()->getAtk()->setValue(10);
        ma()->getRefChara()->getDef()->setValue(10);
    }

    // Plays a new stamp of that class with `copies` on the bear or, for the lent ones, the madani.
    RefStamp& launch(Maker make, int copies, bool byMa = false) {
        stamp = make();
        stamp->setStampId("stamp_under_test");
        stamp->setBattleNum(copies);
        GO_Chara* actor = byMa ? ma() : bear();
        if (byMa) hold(bear());
        // In the owner's list, so that a hit with reaction ends its play as it does in a battle.
        actor->getRefChara()->getCmdStampList().push_back(stamp);
        play(*stamp, actor);
        return *stamp;
    }
    // Runs the checks in time order.
    void runChecks(std::multimap<float, std::function<void()>> checks) {
        for (auto& [t, check] : checks) {
            runTo(t);
            check();
        }
    }
    RefBuff* buffOf(GO_Chara* actor, BuffType type) const {
        for (const auto& buff : actor->getRefChara()->getBuffList())
            if (buff->getBuffType() == type) return buff.get();
        return nullptr;
    }

    RefPtr<RefStamp> stamp;
};

}  // namespace bb::test
