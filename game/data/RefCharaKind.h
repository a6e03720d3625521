/*
 * Defines the concrete character classes on top of RefChara through one template that takes the
 * derived class as its parameter. The template supplies create(), so each class gets a factory
 * returning its own type without writing one. Six of the classes override reActionMsg, and the
 * rest inherit the base version, which returns an empty string. The choice of stamps and the
 * handling of buffs and allies stay in RefChara, so a change there reaches every class here.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/data/RefChara.h"

namespace bb {

// What every concrete character class adds to RefChara: its own create() and the two combo
// slots (kept at zero; nothing in the game moves them yet).
template <class Derived>
class RefCharaKind : public RefChara {
public:
    // Passes the concrete type, so the caller gets a RefPtr<Derived> and the object answers with
    // its own reActionMsg.
    static RefPtr<Derived> create() { return createWithInit<Derived>(); }
    bool init() {
        // This init hides the base one, so the base has to be called by name; if it fails, the
        // failure is passed on before the slots are set.
        if (!RefChara::init()) return false;
        modeCombo_ = 0;
        modeComboDt_ = 0.0f;
        return true;
    }

    virtual int32_t getModeCombo() const { return modeCombo_; }
    virtual void setModeCombo(int32_t combo) { modeCombo_ = combo; }
    virtual float getModeComboDt() const { return modeComboDt_; }
    virtual void setModeComboDt(float dt) { modeComboDt_ = dt; }

private:
    int32_t modeCombo_ = 0;
    float modeComboDt_ = 0.0f;
};

// The characters with lines of their own.
class RefCharaBear final : public RefCharaKind<RefCharaBear> {
public:
    std::string reActionMsg(ReactionType type) override;
};
class RefCharaMadani final : public RefCharaKind<RefCharaMadani> {
public:
    std::string reActionMsg(ReactionType type) override;
};
class RefCharaMagamo final : public RefCharaKind<RefCharaMagamo> {
public:
    std::string reActionMsg(ReactionType type) override;
};
class RefCharaMarimo final : public RefCharaKind<RefCharaMarimo> {
public:
    std::string reActionMsg(ReactionType type) override;
};
class RefCharaMadagascarIsrand final : public RefCharaKind<RefCharaMadagascarIsrand> {
public:
    std::string reActionMsg(ReactionType type) override;
};
class RefCharaManjusaka final : public RefCharaKind<RefCharaManjusaka> {
public:
    std::string reActionMsg(ReactionType type) override;
};

// The quiet ones: they fight by the common rule and say nothing.
class RefCharaLion final : public RefCharaKind<RefCharaLion> {};
class RefCharaMappo final : public RefCharaKind<RefCharaMappo> {};
class RefCharaMadMappo final : public RefCharaKind<RefCharaMadMappo> {};
class RefCharaMatagi final : public RefCharaKind<RefCharaMatagi> {};
// Serves two ids in StampFactory's character table, mash and magicmash, which differ by their row
// data.
class RefCharaMagicMashroom final : public RefCharaKind<RefCharaMagicMashroom> {};
class RefCharaMandrake final : public RefCharaKind<RefCharaMandrake> {};
class RefCharaMadagascarHoshiGame final : public RefCharaKind<RefCharaMadagascarHoshiGame> {};
class RefCharaMadagascarLizard final : public RefCharaKind<RefCharaMadagascarLizard> {};
// Also the class behind madazaru, not only madamenfukurou.
class RefCharaMadagascarMenfukurou final : public RefCharaKind<RefCharaMadagascarMenfukurou> {};
class RefCharaMamushigusa final : public RefCharaKind<RefCharaMamushigusa> {};
class RefCharaMamushi final : public RefCharaKind<RefCharaMamushi> {};
class RefCharaMatatabi final : public RefCharaKind<RefCharaMatatabi> {};
class RefCharaMantican final : public RefCharaKind<RefCharaMantican> {};
class RefCharaMayoerutamashi final : public RefCharaKind<RefCharaMayoerutamashi> {};
class RefCharaMaskingTape final : public RefCharaKind<RefCharaMaskingTape> {};
// Used for mannenhitsu and for mars.
class RefCharaMannenhitsu final : public RefCharaKind<RefCharaMannenhitsu> {};
class RefCharaMalachitegreen final : public RefCharaKind<RefCharaMalachitegreen> {};
class RefCharaMarigold final : public RefCharaKind<RefCharaMarigold> {};
class RefCharaMagenta final : public RefCharaKind<RefCharaMagenta> {};
class RefCharaMarcchagall final : public RefCharaKind<RefCharaMarcchagall> {};

}  // namespace bb
