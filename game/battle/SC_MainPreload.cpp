// Loading what a stage's battles will show while the battle is built: a picture decoded, a
// particle file parsed or a font opened in the middle of a fight stalls that frame for milliseconds.
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "game/battle/BattleTexts.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/data/RefStage.h"
#include "game/data/StampFactory.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

// What every battle may show beyond the buff marks: speech bubbles, result marks, the boss
// warning, reward coins and the cure effect of the shared skill patterns.
constexpr const char* kEveryBattle[] = {"frame_msg.png", "stamp_result_hit.png", "stamp_result_cancel.png",
                                        "marning.png",   "ui_money_doll.png",    "particle_girl_cure.plist"};

// What a character's skills show beyond its own picture and its stamps' pictures: effect
// pictures, particle files and the scenery a boss brings (a changeBg name). The every-stage
// picture test fails when a skill starts showing something this table lacks.
struct SkillAssets {
    const char* charaId;
    std::initializer_list<const char*> files;
    const char* scenery = nullptr;
};
const SkillAssets kSkillAssets[] = {
    {"malion", {"particle_marigold.plist", "particle_girl_cure.plist"}, "lion"},
    {"madagascar", {"particle_magenta.plist", "ef_typhoon.png"}, "madagascar"},
    {"madalizard", {"particle_magenta.plist"}},
    {"magamo", {"ef_negi.png"}},
    {"mash", {"particle_texture_poison.plist"}},
    {"magicmash", {"particle_texture_poison.plist"}},
    {"manjusaka", {"particle_magenta.plist", "chara_mayoerutamashi.png"}, "manjusaka"},
    {"mannenhitsu", {"particle_mars.plist"}},
    {"mars", {"particle_mars.plist"}},
    {"mappo", {"particle_mad.plist"}},
    {"marcchagall",
     {"particle_moon.plist", "particle_dream.plist", "stamp_marcchagall_sheep.png"},
     "marcchagall"},
    {"magenta", {"particle_magenta.plist"}},
    {"malachitegreen", {"particle_malachitegreen.plist"}},
    {"marigold", {"particle_marigold.plist"}},
    {"marimo", {"particle_marimo.plist"}, "marimo"},
    {"matagi", {"particle_matagigun.plist"}},
    {"matatabi", {"particle_magenta.plist"}},
};

// The bear's own skills: whichever stamps it has equipped, these few cover them.
constexpr const char* kBearSkills[] = {"kuma_sha.png", "ef_wave.png", "ef_salmon.png", "ef_sonic.png",
                                       "particle_fire.plist"};

void addSkillAssets(const std::string& charaId, std::set<std::string>& out) {
    for (const SkillAssets& row : kSkillAssets) {
        if (charaId != row.charaId) continue;
        out.insert(row.files.begin(), row.files.end());
        if (row.scenery)
            for (std::string& picture : StampLineView::sceneryPictures(row.scenery))
                out.insert(std::move(picture));
    }
}

// A character, its stamps, what its skills show, and the same for the allies it can call.
void addChara(RefChara& chara, std::set<std::string>& out) {
    out.insert(chara.getImgId());
    for (const StampList* list : {&chara.getCmdStampList(), &chara.getAutoStampList()})
        for (const auto& stamp : *list) out.insert(stamp->getImgId());
    addSkillAssets(chara.getCharaId(), out);
    for (const auto& ally : chara.getNakamaCharaList()) addChara(*ally, out);
}

// One text of each style a fight makes, so their fonts (and the digits' glyphs) are open before it.
void openBattleFonts() {
    constexpr const char* kDigits = "0123456789";
    battletexts::createDamage(0, false)->setString(kDigits);
    battletexts::createDamage(0, true)->setString(kDigits);
    Utils::createTextNormalFont(kDigits, battletexts::kMessageSize, {0, 0}, {0, 1});
    Label::createWithTTF("CLEAR!!", Utils::kFontName, battletexts::kResultTitleSize);
}

bool isParticleFile(const std::string& name) {
    return name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0;
}

}  // namespace

// What a character says on its own (its reactions and its calls for allies), for it and the
// allies it can call.
void SC_Main::addReactionLines(RefChara& chara, std::vector<std::pair<std::string, Color4B>>& out) {
    constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255};
    for (ReactionType type : {REACTION_DAMAGE, REACTION_BIG_DAMAGE, REACTION_POISON, REACTION_SLEEP})
        out.emplace_back(chara.reActionMsg(type), kBlack);
    out.emplace_back(tr(chara.reActionMsg(REACTION_DEFEATED)), kRed);  // the last words
    for (auto& line : summonLines(chara)) out.push_back(std::move(line));
    for (const auto& ally : chara.getNakamaCharaList()) addReactionLines(*ally, out);
}

void SC_Main::preloadAssets() {
    GameManager* gm = GameManager::getInstance();
    std::set<std::string> names(std::begin(kEveryBattle), std::end(kEveryBattle));
    names.insert(std::begin(kBearSkills), std::end(kBearSkills));
    for (std::string& file : buffMarkFiles()) names.insert(std::move(file));
    addChara(*gm->getRefPlayerChara(), names);
    for (const auto& battle : gm->getStage()->getBattleList()) {
        if (auto chara = StampFactory::getInstance()->createChara(battle->getCharaId()))
            addChara(*chara, names);
        for (std::string& file : scriptedFiles(battle->getCharaId())) names.insert(std::move(file));
    }
    TextureCache* cache = TextureCache::getInstance();
    for (const std::string& name : names) {
        if (name.empty()) continue;
        RefPtr<Texture> loaded = isParticleFile(name) ? ParticleSystem::preload(name) : cache->addImage(name);
        if (loaded) preloaded_.push_back(std::move(loaded));
    }
    openBattleFonts();
}

void SC_Main::prepareTexts() {
    GameManager* gm = GameManager::getInstance();
    std::vector<std::pair<std::string, Color4B>> lines = buffLines();
    addReactionLines(*gm->getRefPlayerChara(), lines);
    std::vector<std::string> titles = {tr("クマ VS ???")};
    for (const auto& battle : gm->getStage()->getBattleList()) {
        auto chara = StampFactory::getInstance()->createChara(battle->getCharaId());
        if (!chara) continue;
        addReactionLines(*chara, lines);
        for (auto& line : scriptedLines(battle->getCharaId())) lines.push_back(std::move(line));
        titles.push_back(trf("クマ VS %s", chara->getName().c_str()));
    }
    std::set<std::pair<std::string, uint32_t>> done;
    for (const auto& [text, color] : lines) {
        const uint32_t rgba =
            uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | color.a;
        if (!text.empty() && done.emplace(text, rgba).second)
            preparedTexts_.push_back(StampLineView::prepareMsg(text, color));
        linesLoaded_.insert(text);  // nothing left to load ahead when it is said
    }
    // The title label fits its text to the header: each title is fitted (and its size kept by
    // the label) now rather than when a Ma walks in.
    Label* title = spHeader_ ? spHeader_->getTxTitle() : nullptr;
    if (!title) return;
    const std::string shown = title->getString();
    for (const std::string& text : titles) {
        title->setString(text);
        preparedTexts_.push_back(title->prepare());
    }
    title->setString(shown);
}

}  // namespace bb
