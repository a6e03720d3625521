// Applying buffs to fighters and their per-frame ticks: the marks on the actor, the
// announcements in the line view, and the poison's damage. What a buff does to the character
// record itself lives in BuffRules.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Services.h"
#include "game/battle/BuffRules.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

// Who hears about a new buff.
enum class Announce {
    None,
    PlayerOnly,  // plainly, and only when the player is the one hit
    Red,         // on the target's side
    Blue,
};
enum class MarkKind { Particle, Icon };

struct BuffLook {
    BuffType type;
    Announce announce;
    const char* text;
    MarkKind mark;
    const char* file;
    float particleScale;
};

const BuffLook kBuffLooks[] = {
    {BUFF_POISON, Announce::PlayerOnly, "ど、\n毒ゥううう！？", MarkKind::Particle,
     "particle_texture_poison.plist", 1.0f},
    {BUFF_SLEEP, Announce::PlayerOnly, "ね、ねむぅいい！", MarkKind::Particle, "particle_sleep.plist", 0.5f},
    {BUFF_SEAL, Announce::PlayerOnly, "封印されたクマ！？", MarkKind::Icon, "stamp_disable.png", 0.0f},
    {BUFF_ATK_UP, Announce::Red, "攻撃力UP！", MarkKind::Icon, "icon_atk_up.png", 0.0f},
    {BUFF_DEF_UP, Announce::None, "", MarkKind::Icon, "icon_def_up.png", 0.0f},
    {BUFF_ATK_DOWN, Announce::Blue, "攻撃力DOWN！", MarkKind::Icon, "icon_atk_down.png", 0.0f},
    {BUFF_DEF_DOWN, Announce::Blue, "防御力DOWN！", MarkKind::Icon, "icon_def_down.png", 0.0f},
    {BUFF_SHIELD, Announce::Red, "シールド展開！！", MarkKind::Particle, "particle_shield.plist", 1.3f},
};

constexpr Vec2 kParticleMarkAt{185, 160};
// Icons rest in front of the fighter, on the side of its opponent, head-high: the line view's
// newest entries (the buff's own announcement among them) rest above the fighters, and an
// icon up by the health bar would cover them. Offset from the actor's centre, x towards the
// opponent.
constexpr Vec2 kIconMarkOffset{165, 80};
constexpr Vec2 kActorCentre{185, 160};  // the middle of the actor's back sprite
// Every icon is drawn as if its picture were this wide (the seal's mark is a whole stamp card).
constexpr float kIconSide = 160;
constexpr float kIconStartScale = 3.0f;
constexpr float kIconRestScale = 0.6f;
constexpr float kIconGrowTime = 0.3f;
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr int kPoisonAttackPoint = 5;

const BuffLook* lookOf(BuffType type) {
    for (const BuffLook& look : kBuffLooks) {
        if (look.type == type) return &look;
    }
    return nullptr;
}

// An icon drops in from three times its size while it fades in.
RefPtr<Node> growingIcon(const std::string& file, float dir) {
    auto icon = Sprite::create(file);
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(kActorCentre + Vec2{dir * kIconMarkOffset.x, kIconMarkOffset.y});
    const Size size = icon->getContentSize();
    const float widest = std::max(size.width, size.height);
    const float fit = widest > 0 ? kIconSide / widest : 1.0f;
    icon->setScale(kIconStartScale * fit);
    Motion()
        .together(Motion().scaleTo(kIconRestScale * fit, kIconGrowTime), Motion().fadeIn(kIconGrowTime))
        .runOn(icon.get());
    return icon;
}

RefPtr<Node> markOf(const BuffLook& look, float dir) {
    if (look.mark == MarkKind::Icon) return growingIcon(look.file, dir);
    return Utils::createParticle(look.file, kParticleMarkAt, look.particleScale);
}

}  // namespace

std::vector<std::string> SC_Main::buffMarkFiles() {
    std::vector<std::string> out;
    for (const BuffLook& look : kBuffLooks) out.emplace_back(look.file);
    return out;
}

std::vector<std::pair<std::string, Color4B>> SC_Main::buffLines() {
    std::vector<std::pair<std::string, Color4B>> out;
    for (const BuffLook& look : kBuffLooks) {
        switch (look.announce) {
            case Announce::PlayerOnly: out.emplace_back(tr(look.text), Color4B(0, 0, 0, 255)); break;
            case Announce::Red: out.emplace_back(tr(look.text), kRed); break;
            case Announce::Blue: out.emplace_back(tr(look.text), kBlue); break;
            case Announce::None: break;
        }
    }
    return out;
}

void SC_Main::addBuff(GO_Chara* target, GO_Chara* source, RefBuff* buff) {
    if (!buff || !target || !target->getRefChara()) return;
    // An ally's buff on itself goes to the fighter who called it.
    if (source == target) {
        if (RefChara* owner = target->getRefChara()->getSummonOwnerChara()) {
            GO_Chara* ownerGo = getGoFromChara(owner);
            if (!ownerGo || !ownerGo->getRefChara()) return;
            target = ownerGo;
        }
    }
    const bool side = isPlayer(target);
    if (!BuffRules::apply(*target->getRefChara(), RefPtr<RefBuff>(buff), Services::rand48())) return;

    const BuffLook* look = lookOf(buff->getBuffType());
    if (!look) return;
    if (StampLineView* view = getStampLineView()) {
        const std::string text = tr(look->text);
        switch (look->announce) {
            case Announce::PlayerOnly:
                if (side) view->addMsgPlayer(text);
                break;
            case Announce::Red: view->addMsg(text, side, kRed); break;
            case Announce::Blue: view->addMsg(text, side, kBlue); break;
            case Announce::None: break;
        }
    }
    if (Sprite* back = target->getSpBack()) {
        const auto dir = static_cast<float>(getCharaDirection(target));
        if (RefPtr<Node> mark = markOf(*look, dir)) back->addChild(mark, 0, look->type);
    }
}

void SC_Main::buff(GO_Chara* actor, float dt) {
    if (!actor || !actor->getRefChara()) return;
    RefChara* chara = actor->getRefChara();
    // Only the line of the last buff that ticked this frame is said; an empty one says nothing.
    std::string line;
    BuffRules::tick(*chara, dt, [&](const RefBuff& ticked) {
        if (ticked.getBuffType() == BUFF_POISON) {
            damageToChara(actor, nullptr, kPoisonAttackPoint, false, false);
            line = chara->reActionMsg(REACTION_POISON);
        } else if (ticked.getBuffType() == BUFF_SLEEP) {
            line = chara->reActionMsg(REACTION_SLEEP);
        }
    });
    if (!line.empty()) {
        if (StampLineView* view = getStampLineView()) view->addMsg(line, isPlayer(actor));
    }
    for (BuffType ended : BuffRules::expire(*chara)) {
        if (Sprite* back = actor->getSpBack()) back->removeChildByTag(ended);
    }
}

}  // namespace bb
