#include "game/stamps/RefStampBear.h"

#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/Skill.h"

namespace bb {
namespace {

constexpr const char* kSplash = "se_sonorail_element_water08.mp3";
constexpr const char* kThrow = "se_sonorail_battle02.mp3";
constexpr const char* kSlashSound = "se_sonorail_magical26.mp3";
constexpr const char* kExplosion = "se_sonorail_explosion06.mp3";
constexpr const char* kFire = "particle_fire.plist";

}  // namespace

// Charge: hop, then a dash of 400 at the opponent and back while attacking.
void RefStampBearPunch::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0)
        .hop()
        .wait(0.2f)
        .sound(kSplash)
        .apCalc(8, 1.0f, 1.0f)
        .attackOn()
        .move({dir * 400, 0}, 0.3f)
        .move({-dir * 400, 0}, 0.3f)
        .ap(0)
        .attackOff()
        .run();
}

// Evade: a jump high enough for charges to pass under; more copies jump higher.
void RefStampBearJump::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    const auto height = static_cast<float>(getBattleNum() * 10 + 300);
    Skill(main, actor, this).jump({0, 0}, height, 1, 1.0f).run();
}

// Evade: fly up 400 and stay there; more copies stay longer.
void RefStampBearManta::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    const float stay = 2.0f + 0.2f * static_cast<float>(getBattleNum());
    Skill(main, actor, this).wait(0.3f).move({0, 400}, 0.3f).wait(stay).move({0, -400}, 0.3f).run();
}

// The tongue lash; three times in ten the bear bites its own tongue instead.
void RefStampBearSha::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    const bool bites = drawRandom(10) <= 2;
    Skill skill(main, actor, this);
    skill.wait(0.5f);
    if (bites) {
        skill.say("（ガブっ）いたいっ！！").act([](SC_Main* main, GO_Chara* actor) {
            const int tenth = actor->getRefChara() ? actor->getRefChara()->getHp()->getMax() / 10 : 0;
            main->damageToChara(actor, nullptr, tenth, true);
        });
    } else {
        skill.act([this](SC_Main* main, GO_Chara* actor) {
            const Vec2 at = actor->getPosition();
            Projectile(main, actor, this)
                .image("kuma_sha.png", {0, 0.5f})
                .anchor({0, 0.5f})
                .at({at.x, at.y - 100})
                .scale(0, 1)
                .hitBox(500, 100)
                .ap(9, 1.5f, 1.0f)
                .actions(Motion().scaleTo(1.2f, 0.15f).wait(0.1f).scaleTo(0, 0.15f).sound(kThrow))
                .launch();
        });
    }
    skill.attackOff().ap(0).run();
}

// Self-buff: a short step back and forth, then a shield; the bear stays busy for 5 s.
void RefStampBearGuard::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    const auto ticks = static_cast<int>(static_cast<float>(getBattleNum()) * 0.5f + 5.0f);
    skill.wait(0.3f)
        .move({-dir * 100, 0}, 0.1f)
        .move({dir * 100, 0}, 0.1f)
        .buffSelf(1.0f, ticks, BUFF_SHIELD)
        .wait(5)
        .run();
}

// Bows of apology that lower the opponent's attack.
void RefStampBearHiraniHirani::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    const int ticks = (getBattleNum() + 5) * 2;
    Skill(main, actor, this)
        .wait(0.3f)
        .spriteTurn(45, 0.3f)
        .say("すみません")
        .spriteTurn(-45, 0.3f)
        .spriteTurn(45, 0.3f)
        .say("今日のところは")
        .spriteTurn(-45, 0.3f)
        .spriteTurn(90, 0.3f)
        .say("穏便にぃ！！")
        .act([ticks](SC_Main* main, GO_Chara* actor) {
            RefPtr<RefBuff> down = makeBuff(1.0f, ticks, BUFF_ATK_DOWN);
            down->setValue01(0.5f);
            main->addBuff(main->getDestGo(actor), actor, down.get());
        })
        .wait(0.3f)
        .spriteTurn(-90, 0.5f)
        .say("ひゃー！！今だー！！")
        .run();
}

// Cure: one syllable per hop, then the heal.
void RefStampBearMagokoro::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .hop()
        .say("　ま　")
        .hop()
        .say("　ご　")
        .hop()
        .say("　こ　")
        .hop()
        .say("　ろ　")
        .cureEffect()
        .wait(0.25f)
        .healCalc(20, 2.0f, 1.2f)
        .run();
}

// Stomp: up above the opponent, spin, drop on it, and back home.
void RefStampBearStamp::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const GO_Chara* opponent = skill.opponent();
    const float above = opponent ? opponent->getPositionX() : skill.position().x;
    skill.wait(0.3f)
        .moveTo({above, skill.position().y + 500}, 0.3f)
        .spriteTurnTo(1080, 0.5f)
        .apCalc(12, 0.75f, 1.25f)
        .attackOn()
        .move({0, -550}, 0.3f)
        .move({0, 50}, 0.1f)
        .attackOff()
        .ap(0)
        .moveHome(0.3f)
        .run();
}

// A spinning roll round a square: up, right, down, left, whichever side the actor is on.
void RefStampBearRolling::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const auto side = [&skill](Vec2 by) {
        return skill.sub().together(skill.sub().move(by, 0.5f), skill.sub().spriteTurn(1080, 0.5f));
    };
    skill.wait(0.3f)
        .apCalc(7, 0.8f, 1.2f)
        .attackOn()
        .then(side({0, 500}))
        .then(side({500, 0}))
        .then(side({0, -500}))
        .then(side({-500, 0}))
        .attackOff()
        .ap(0)
        .run();
}

// Back-first shoulder charge: turn round, close in, a short hit that breaks guards, and back.
void RefStampBearTetsuzanko::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    const bool facing = actor ? actor->getFirstFlipX() : false;
    skill.spriteFlip(!facing)
        .wait(0.3f)
        .move({dir * 260, 0}, 0.1f)
        .move({dir * 20, 0}, 0.3f)
        .apCalc(10, 1.0f, 1.2f)
        .act([](SC_Main*, GO_Chara* actor) { actor->setGuardBreak(true); })
        .attackOn()
        .move({dir * 160, 0}, 0.1f)
        .attackOff()
        .ap(0)
        .move({-dir * 440, 0}, 0.5f)
        .spriteFlip(facing)
        .run();
}

// Up in a spin, land, and send a wave along the ground.
void RefStampBearShockWave::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.5f)
        .move({0, -50}, 0.3f)
        .move({0, 300}, 0.5f)
        .spriteTurn(1080, 0.5f)
        .move({0, -300}, 0.3f)
        .act([this, dir](SC_Main* main, GO_Chara* actor) {
            Projectile(main, actor, this)
                .sound(kThrow)
                .image("ef_wave.png")
                .hitBox(250, 150)
                .ap(12, 1.0f, 1.5f)
                .actions(Motion().move({dir * 1000, 0}, 0.5f))
                .launch();
        })
        .attackOff()
        .run();
}

// Anti-air: a salmon that always flies up and to the right.
void RefStampBearSalmonMissile::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .wait(0.5f)
        .attackOn()
        .act([this](SC_Main* main, GO_Chara* actor) {
            Projectile(main, actor, this)
                .image("ef_salmon.png")
                .rotation(-45)
                .scale(0.7f)
                .hitBox(200, 200)
                .ap(20, 1.0f, 1.3f)
                .actions(Motion()
                             .move({50, 50}, 0.2f)
                             .move({-30, -30}, 0.2f)
                             .wait(0.2f)
                             .sound(kExplosion)
                             .move({1000, 1000}, 0.5f))
                .launch();
        })
        .attackOff()
        .ap(0)
        .run();
}

// Rise 400, then the volley of three slashes.
void RefStampBearSinkuzan::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    skill.wait(0.3f)
        .move({0, 400}, 0.3f)
        .say("けぇええええ！！")
        .then(volley(skill, [this](SC_Main* main, GO_Chara* actor) { makeSinkuzan(main, actor); }))
        .move({0, 0}, 0.3f)
        .wait(0.3f)
        .attackOff()
        .run();
}

void RefStampBearSinkuzan::makeSinkuzan(SC_Main* main, GO_Chara* actor) {
    if (!main || !actor) return;
    const auto dir = static_cast<float>(main->getCharaDirection(actor));
    Projectile(main, actor, this)
        .sound(kSlashSound)
        .image("ef_sonic.png")
        .hitBox(100, 100)
        .ap(10, 2.0f, 1.3f)
        .stampId()
        .actions(Motion().move({dir * 600, 0}, 0.3f))
        .launch();
}

// Cure with a slogan; one time in three an attack up as well.
void RefStampBearCoffee::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    const bool boost = drawRandom(3) == 0;
    const int ticks = getBattleNum() + 5;
    Skill skill(main, actor, this);
    skill.hop()
        .say("至高のノンカフェイン")
        .hop()
        .say("エグゼグティブ")
        .hop()
        .cureEffect()
        .healCalc(10, 1.0f, 1.1f)
        .wait(0.25f);
    if (boost) skill.buffSelf(1.0f, ticks, BUFF_ATK_UP);
    skill.run();
}

// Catches fire, then a burning spin dash there and back. The attack point stays set.
void RefStampBearFire::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill skill(main, actor, this);
    const float dir = skill.dir();
    skill.wait(0.3f)
        .say("あちちっ")
        .particle({.file = kFire, .at = {285, 260}, .on = SkillPart::Sprite})
        .wait(0.5f)
        .say("あちちちっ")
        .particle({.file = kFire, .at = {85, 60}, .on = SkillPart::Sprite})
        .wait(0.5f)
        .say("森の怒り\nファイアー！！")
        .attackOn()
        .apCalc(20, 2.0f, 1.5f)
        .together(skill.sub().spriteTurn(720, 0.5f), skill.sub().move({dir * 500, 0}, 0.5f))
        .together(skill.sub().spriteTurn(-720, 0.5f), skill.sub().move({-dir * 500, 0}, 0.5f))
        .attackOff()
        .run();
}

// A hot shower: washes off poison, then heals.
void RefStampBearShower::playCmdStamp(SC_Main* main, GO_Chara* actor) {
    Skill(main, actor, this)
        .wait(0.5f)
        .jump({0, 0}, 100, 1, 0.5f)
        .say("　リフレッシュ！！　")
        .cureEffect()
        .act([](SC_Main*, GO_Chara* actor) {
            // A count of 0 ends the poison at the next buff pass.
            if (RefChara* chara = actor->getRefChara()) {
                for (const RefPtr<RefBuff>& buff : chara->getBuffList())
                    if (buff->getBuffType() == BUFF_POISON) buff->setCnt(0);
            }
        })
        .wait(0.5f)
        .healCalc(5, 1.0f, 1.1f)
        .run();
}

}  // namespace bb
