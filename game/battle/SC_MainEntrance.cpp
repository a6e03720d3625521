#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/core/SoundUtil.h"
#include "game/data/StampFactory.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr float kOffStage = 500;
constexpr float kWalkInTime = 0.3f;
constexpr Color4B kRed{255, 0, 0, 255};
constexpr int kFireTag = 1;
constexpr const char* kMusicBattle18 = "game_sonorail_1_battle18.mp3";
constexpr const char* kMusicBattle21 = "game_sonorail_1_battle21.mp3";
constexpr const char* kMusicRock44 = "game_sonorail_7_rock44.mp3";

// One step of a boss's entrance.
enum class Cue {
    Wait,       // value: seconds
    Bear,       // text on the bear's side
    BearRed,    //   in red
    Ma,         // text on the Ma's side
    MaRed,      //   in red
    WalkIn,     // the Ma walks in from off stage
    Warning,    // the boss warning banner
    StopSound,  // all music and effects stop
    Music,      // text: the music file
    Effect,     // text: a sound effect
    Picture,    // text: the Ma's new picture
    Blink,      // value: seconds the Ma blinks 5 times
    Opaque,     // the Ma's opacity back to full
    Turn,       // value: degrees the Ma turns by in 0.3 s
    Rise,       // value: points the Ma moves up by in 0.2 s
    Fire,       // text: a particle effect at (320, 300) on the line view, tag 1
    FireOut,    // that effect is taken away
    Header,     // the Ma's name into the header
    Unlock,     // the battle begins
};

struct EntranceCue {
    Cue cue;
    float value = 0;
    const char* text = "";
};

// What happens before the scripted talk, and the talk itself: one timed sequence run by the scene.
struct Entrance {
    const char* id;
    std::initializer_list<EntranceCue> before;
    std::initializer_list<EntranceCue> sequence;
};

const Entrance kEntrances[] = {
    {"matagi",
     {{Cue::StopSound}},
     {
         {Cue::Wait, 2.0f},
         {Cue::Bear, 0, "うぅ・・・\n国家権力めクマ\nクマの力を思い知ったかクマ・・・"},
         {Cue::Wait, 2.5f},
         {Cue::WalkIn},
         {Cue::Wait, 2.0f},
         {Cue::BearRed, 0, "!!!!!\nげぇっマタギい！？"},
         {Cue::Wait, 2.5f},
         {Cue::Bear, 0, "国家権力に召集された\nとでもいうクマ！？"},
         {Cue::Wait, 2.5f},
         {Cue::Ma, 0, "・・・・・・"},
         {Cue::Wait, 2.0f},
         {Cue::Unlock},
     }},
    {"malion",
     {{Cue::StopSound}, {Cue::Warning}},
     {
         {Cue::Wait, 5.0f},
         {Cue::WalkIn},
         {Cue::Wait, 0.5f},
         {Cue::Bear, 0, "ま、マーライオン！？"},
         {Cue::Wait, 2.5f},
         {Cue::Bear, 0, "シンガポールの神が\nなぜここに！？"},
         {Cue::Wait, 3.0f},
         {Cue::Ma, 0, "まーまーまーまー"},
         {Cue::Wait, 2.0f},
         {Cue::Unlock},
         {Cue::Header},
         {Cue::Music, 0, kMusicBattle18},
     }},
    {"marimo",
     {{Cue::StopSound}, {Cue::Warning}},
     {
         {Cue::Wait, 6.0f},
         {Cue::WalkIn},
         {Cue::Wait, 1.0f},
         {Cue::Bear, 0, "ま、まりも！！"},
         {Cue::Wait, 2.0f},
         {Cue::Bear, 0, "阿寒湖の\n丸い藻！！"},
         {Cue::Wait, 3.0f},
         {Cue::Ma, 0, "まりまりまり\nまりまりまり！"},
         {Cue::Wait, 1.0f},
         {Cue::Unlock},
         {Cue::Header},
         {Cue::Music, 0, kMusicBattle18},
     }},
    {"madagascar",
     {{Cue::StopSound}, {Cue::Warning}},
     {
         {Cue::Wait, 6.0f},
         {Cue::WalkIn},
         {Cue::BearRed, 0, "えぇっ！？\nマ、マダガスカル島！？"},
         {Cue::Wait, 2.0f},
         {Cue::Bear, 0, "・・・の模型クマ？"},
         {Cue::Wait, 3.0f},
         {Cue::Ma, 0, "本日は展覧会へ\nお越し頂き\nありがとうございます"},
         {Cue::Wait, 3.0f},
         {Cue::Ma, 0, "このマダガスカル島は\n世界で4番目に大きな島であり\n希少な生物の宝庫です\n"},
         {Cue::Wait, 3.0f},
         {Cue::Ma, 0, "また、本日はマダガスカル名物\n巨大サイクロンの体感装置も\nご用意しました"},
         {Cue::Wait, 3.0f},
         {Cue::BearRed, 0, "な、なんて余計なものをクマ！"},
         {Cue::Wait, 2.0f},
         {Cue::Music, 0, kMusicBattle18},
         {Cue::Ma, 0, "数々の希少生物\nその目で\nご覧あれ！！"},
         {Cue::Wait, 2.0f},
         {Cue::Header},
         {Cue::Unlock},
     }},
    {"manjusaka",
     {{Cue::StopSound}, {Cue::Picture, 0, "chara_manjusage_before.png"}, {Cue::Warning}},
     {
         {Cue::Wait, 6.0f},
         {Cue::WalkIn},
         {Cue::Wait, 1.0f},
         {Cue::Bear, 0, "お、女の子・・・？"},
         {Cue::Wait, 2.0f},
         {Cue::Bear, 0, "ブルーノ、\n少女さんには優しくする\nこれブルーノの常識クマ！"},
         {Cue::Wait, 3.0f},
         {Cue::Ma, 0, "・・・\nまた迷える魂が１つ・・・"},
         {Cue::Wait, 3.0f},
         {Cue::Picture, 0, "chara_manjusage_after.png"},
         {Cue::Effect, 0, "se_sonorail_magical26.mp3"},
         {Cue::Blink, 0.5f},
         {Cue::Opaque},
         {Cue::Wait, 2.5f},
         {Cue::Bear, 0, "！！ しょ、触手が！？\nしょ、少女さん大丈夫ですクマ！？\n今助けますぞクマ！"},
         {Cue::Wait, 3.0f},
         {Cue::Ma, 0, "お彼岸を超えて涅槃が近づく・・・\n罪深き煩悩の獣よ"},
         {Cue::StopSound},
         {Cue::Wait, 3.5f},
         {Cue::MaRed, 0, "天上の花の名にちなんで\n慈悲の雨を降らせてあげるね・・・"},
         {Cue::Wait, 2.0f},
         {Cue::Unlock},
         {Cue::Header},
         {Cue::Music, 0, kMusicBattle21},
     }},
    {"marcchagall",
     {{Cue::StopSound}},
     {
         {Cue::Bear, 0, "うふふ・・・ついに\nクマの肖像が描けたクマ！"},
         {Cue::Wait, 2.0f},
         {Cue::Bear, 0, "う、美しい・・・\n美術史にまた１つ歴史が\n刻まれてしまう・・・"},
         {Cue::Wait, 1.0f},
         {Cue::Warning},
         {Cue::Wait, 6.0f},
         {Cue::WalkIn},
         {Cue::Bear, 0, "あ、あなたは・・・"},
         {Cue::Wait, 1.5f},
         {Cue::Bear, 0, "マ、\nマルクシャガール！"},
         {Cue::Wait, 2.0f},
         {Cue::Bear, 0, "クマの芸術性の高さが、\n巨匠の魂を\n呼び起こしてしまったクマ！"},
         {Cue::Turn, 45},
         {Cue::Wait, 2.0f},
         {Cue::Ma, 0, "Kuso・・・\n(なんだこのクソは・・・)"},
         {Cue::Wait, 2.0f},
         {Cue::Ma, 0, "Maji Kuso・・・ \n（これはアートでは無い・・・\nクソだ・・・）"},
         {Cue::StopSound},
         {Cue::Wait, 2.0f},
         {Cue::Rise, 100},
         {Cue::Effect, 0, "se_sonorail_explosion05.mp3"},
         {Cue::Rise, -100},
         {Cue::Fire, 0, "particle_marc_fire.plist"},
         {Cue::Wait, 1.0f},
         {Cue::BearRed, 0, "あああああああーー！！！！"},
         {Cue::Wait, 2.0f},
         {Cue::Ma, 0, "Go to hell!!\n（本当のアートをみせてやろう）"},
         {Cue::Unlock},
         {Cue::Header},
         {Cue::Music, 0, kMusicRock44},
         {Cue::FireOut},
     }},
};

const Entrance* findEntrance(const std::string& id) {
    for (const Entrance& entrance : kEntrances) {
        if (id == entrance.id) return &entrance;
    }
    return nullptr;
}

// A Ma that cannot be beaten and can only be outlasted: after each stretch of battle time
// without an end, one of its lines, in turn, so a player who keeps dodging learns what the
// battle wants.
struct StalemateTalk {
    const char* id;
    float every;  // seconds of battle
    std::initializer_list<EntranceCue> lines;
};
const StalemateTalk kStalemateTalks[] = {
    {"matagi",
     20.0f,
     {
         {Cue::Ma, 0, "・・・・・・\n（逃がしはしない）"},
         {Cue::BearRed, 0, "だ、だめクマ・・・\n国家権力には\nとても勝てないクマ！"},
         {Cue::Bear, 0, "ここはいさぎよく\nやられて出直すクマ・・・"},
     }},
};

// Shown while a boss the player has met before talks: a tap goes straight to the battle.
constexpr const char* kSkipHint = "タップでスキップ";
constexpr const char* kSkipHintName = "entranceSkipHint";
constexpr Vec2 kSkipHintPosition{620, 250};

// The cues that are over in an instant, as a plain call (none for the timed ones and the lines).
std::function<void(SC_Main&)> instantCue(const EntranceCue& c, const RefPtr<GO_Chara>& ma,
                                         const RefPtr<RefChara>& enemy) {
    const std::string text = c.text;
    switch (c.cue) {
        case Cue::Warning: return [](SC_Main& m) { m.showMarning(); };
        case Cue::StopSound: return [](SC_Main&) { SoundUtil::getInstance()->stopAll(); };
        case Cue::Music: return [text](SC_Main&) { SoundUtil::getInstance()->playBGM(text); };
        case Cue::Effect: return [text](SC_Main&) { SoundUtil::getInstance()->playSE(text); };
        case Cue::Picture:
            return [ma, text](SC_Main&) {
                if (Sprite* picture = ma->getSpChara()) picture->setTexture(text);
            };
        case Cue::Opaque: return [ma](SC_Main&) { ma->setOpacity(255); };
        case Cue::Fire:
            return [text](SC_Main& m) {
                auto fire = Utils::createParticle(text, {320, 300}, 1.0f);
                fire->setTag(kFireTag);
                m.getStampLineView()->addChild(fire);
            };
        case Cue::FireOut: return [](SC_Main& m) { m.getStampLineView()->removeChildByTag(kFireTag); };
        case Cue::Header: return [enemy](SC_Main& m) { m.updateHeaderVs(enemy.get()); };
        case Cue::Unlock: return [](SC_Main& m) { m.unLockBattle(); };
        default: return nullptr;
    }
}

// Where a cue leaves things once it is over, for a skipped entrance: the Ma at home, in its
// final picture and turn, the music the script ends on. Lines, waits, warnings and one-off
// sounds or effects are dropped.
void settleCue(SC_Main& m, GO_Chara& ma, RefChara& enemy, const EntranceCue& c, float& turned) {
    switch (c.cue) {
        case Cue::WalkIn:
        case Cue::Rise: ma.setPosition(ma.getFirstPosi()); return;
        case Cue::Blink:
        case Cue::Opaque:
            ma.setVisible(true);
            ma.setOpacity(255);
            return;
        case Cue::Turn:
            turned += c.value;
            ma.setRotation(turned);
            return;
        case Cue::Picture:
        case Cue::StopSound:
        case Cue::Music:
        case Cue::FireOut:
        case Cue::Header:
        case Cue::Unlock: instantCue(c, RefPtr<GO_Chara>(&ma), RefPtr<RefChara>(&enemy))(m); return;
        default: return;
    }
}

}  // namespace

void SC_Main::gameStart(const std::string& charaId) {
    if (enemyGo_) {
        enemyGo_->stopAllActions();
        enemyGo_->removeFromParent();
    }
    RefPtr<RefChara> enemy = StampFactory::getInstance()->createChara(charaId);
    if (!enemy) {
        // A battle the catalogue cannot build is skipped.
        logError("gameStart: no character %s", charaId.c_str());
        enemyGo_ = nullptr;
        nextBattle();
        return;
    }
    refEnemyChara_ = enemy;
    enemyGo_ = createChara(enemy.get(), false);
    enemyGo_->goNormalMove();
    layer(kLayerChara)->addChild(enemyGo_);
    enemyGo_->setPositionX(enemyGo_->getPositionX() + kOffStage);

    playerGo_->setDestChara(enemyGo_.get());
    playerGo_->setOwnChara(playerGo_.get());
    enemyGo_->setDestChara(playerGo_.get());
    enemyGo_->setOwnChara(enemyGo_.get());

    spHeader_->getTxTitle()->setString(tr("クマ VS ???"));
    stalemateTime_ = 0;
    stalemateLine_ = 0;
    GameManager* gm = GameManager::getInstance();
    const bool metBefore = gm->getEnemyMeetCnt(*enemy) > 0;
    gm->addEnemyMeetCnt(*enemy, 1);

    if (findEntrance(charaId)) {
        enterScripted(charaId, metBefore);
    } else {
        enterPlain();
    }
}

// The Ma walks in while the battle already runs.
void SC_Main::enterPlain() {
    WeakPtr<SC_Main> self(this);
    RefPtr<RefChara> enemy = refEnemyChara_;
    Motion()
        .wait(0.5f)
        .move({-kOffStage, 0}, kWalkInTime)
        .call([self, enemy] {
            if (SC_Main* main = self.get()) main->updateHeaderVs(enemy.get());
        })
        .runOn(enemyGo_.get());
    unLockBattle();
}

void SC_Main::enterScripted(const std::string& id, bool skippable) {
    const Entrance* entrance = findEntrance(id);
    RefPtr<GO_Chara> ma = enemyGo_;
    RefPtr<RefChara> enemy = refEnemyChara_;
    WeakPtr<SC_Main> self(this);
    // The script runs on the scene; the Ma's own moves are steps on the Ma.
    auto toMa = [ma](const Motion& steps) { return Motion().on(ma.get(), steps); };
    auto step = [&](const EntranceCue& c) -> Motion {
        if (auto fn = instantCue(c, ma, enemy)) {
            return Motion().call([self, fn] {
                if (SC_Main* main = self.get()) fn(*main);
            });
        }
        const std::string text = c.text;
        switch (c.cue) {
            case Cue::Wait: return Motion().wait(c.value);
            case Cue::Bear: return Motion().then(addStampViewMsgAction(text, playerGo_.get()));
            case Cue::BearRed: return Motion().then(addStampViewMsgAction(text, playerGo_.get(), kRed));
            case Cue::Ma: return Motion().then(addStampViewMsgAction(text, ma.get()));
            case Cue::MaRed: return Motion().then(addStampViewMsgAction(text, ma.get(), kRed));
            case Cue::WalkIn: return toMa(Motion().move({-kOffStage, 0}, kWalkInTime));
            case Cue::Blink: return toMa(Motion().blink(c.value, 5));
            case Cue::Turn: return toMa(Motion().turn(c.value, 0.3f));
            case Cue::Rise: return toMa(Motion().move({0, c.value}, 0.2f));
            default: return Motion().wait(0);
        }
    };

    // The cues before the sequence happen now, inside the scene's building steps: the first
    // battle's entrance silences nothing the building has not started yet (the battle music
    // starts after it).
    for (const EntranceCue& c : entrance->before) {
        if (auto fn = instantCue(c, ma, enemy)) fn(*this);
    }
    Motion script;
    for (const EntranceCue& c : entrance->sequence) script.then(step(c));
    script
        .call([self] {
            if (SC_Main* main = self.get()) main->endEntrance();
        })
        .tagged(kEntranceTag)
        .runOn(this);

    entranceId_ = id;
    if (!skippable) return;
    entranceSkippable_ = true;
    auto hint = Label::createWithTTF(tr(kSkipHint), Utils::kFontName, 24);
    hint->setAnchorPoint({1, 0.5f});
    hint->setPosition(kSkipHintPosition);
    hint->setTextColor(Color4B(255, 255, 255, 255));
    hint->enableOutline(Color4B(0, 0, 0, 255), 2);
    hint->setName(kSkipHintName);
    layer(kLayerUi)->addChild(hint);
}

void SC_Main::talkInStalemate(float dt) {
    if (!refEnemyChara_ || !enemyGo_) return;
    const StalemateTalk* talk = nullptr;
    for (const StalemateTalk& t : kStalemateTalks) {
        if (refEnemyChara_->getCharaId() == t.id) talk = &t;
    }
    if (!talk) return;
    stalemateTime_ += dt;
    if (stalemateTime_ < talk->every) return;
    stalemateTime_ = 0;
    const EntranceCue& line = talk->lines.begin()[stalemateLine_++ % talk->lines.size()];
    const bool red = line.cue == Cue::BearRed || line.cue == Cue::MaRed;
    const bool byBear = line.cue == Cue::Bear || line.cue == Cue::BearRed;
    stampLineView_->addMsg(tr(line.text), byBear, red ? kRed : Color4B(0, 0, 0, 255));
}

std::vector<std::pair<std::string, Color4B>> SC_Main::scriptedLines(const std::string& charaId) {
    std::vector<std::pair<std::string, Color4B>> out;
    auto add = [&out](std::initializer_list<EntranceCue> cues) {
        for (const EntranceCue& c : cues) {
            const bool red = c.cue == Cue::BearRed || c.cue == Cue::MaRed;
            if (red || c.cue == Cue::Bear || c.cue == Cue::Ma)
                out.emplace_back(tr(c.text), red ? kRed : Color4B(0, 0, 0, 255));
        }
    };
    if (const Entrance* entrance = findEntrance(charaId)) add(entrance->sequence);
    for (const StalemateTalk& talk : kStalemateTalks)
        if (charaId == talk.id) add(talk.lines);
    return out;
}

std::vector<std::string> SC_Main::scriptedFiles(const std::string& charaId) {
    std::vector<std::string> out;
    if (const Entrance* entrance = findEntrance(charaId))
        for (const auto* cues : {&entrance->before, &entrance->sequence})
            for (const EntranceCue& c : *cues)
                if (c.cue == Cue::Picture || c.cue == Cue::Fire) out.emplace_back(c.text);
    return out;
}

void SC_Main::endEntrance() {
    entranceSkippable_ = false;
    entranceId_.clear();
    if (Node* ui = layer(kLayerUi)) ui->removeChildByName(kSkipHintName);
}

bool SC_Main::skipEntrance() {
    const Entrance* entrance = entranceSkippable_ ? findEntrance(entranceId_) : nullptr;
    if (!entrance || !enemyGo_ || !refEnemyChara_) return false;
    stopActionByTag(kEntranceTag);
    // Its own actions (the walk, a blink, a turn) stop with the script; the bob goes on.
    const RefPtr<GO_Chara> ma = enemyGo_;
    ma->stopAllActions();
    ma->goNormalMove();
    if (Node* ui = layer(kLayerUi)) ui->removeChildByName(kWarningName);
    float turned = 0;
    for (const EntranceCue& c : entrance->sequence) settleCue(*this, *ma, *refEnemyChara_, c, turned);
    endEntrance();
    return true;
}

}  // namespace bb
