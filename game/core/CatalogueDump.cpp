/*
 * Turns the game's data, and separately a preference store, into indented JSON text. Both entry
 * points open a root object on a rapidjson writer and pass it down through nested helpers, which
 * append straight to one buffer, so the order of calls is the order of the output. Helpers that
 * take a name write a key and its value and need an open object around them; writeStamp,
 * writeChara and writeStage write a bare object, for an array or after a key. Records that refer
 * to characters give only their ids, while stamps are written out in full.
 */
#include "game/core/CatalogueDump.h"

#include <cxxabi.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/services/PreferenceStore.h"
#include "game/core/GameManager.h"
#include "game/data/RefMission.h"
#include "game/data/StampFactory.h"
#include "game/data/StoryFactory.h"

namespace bb {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Must be followed by exactly one value, array or object; rapidjson counts keys and values in
// pairs and asserts when they don't match.
void key(Writer& w, const char* name) { w.Key(name); }
// The length is passed along, so a zero byte inside the text is escaped rather than ending the
// string early.
void str(Writer& w, const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); }
void field(Writer& w, const char* name, const std::string& value) {
    key(w, name);
    str(w, value);
}
void field(Writer& w, const char* name, int value) {
    key(w, name);
    w.Int(value);
}

// Rounds to four decimals in double: 0.7f widens to 0.699999988, times 10000 rounds to 7000, and
// dividing gives 0.7. Anything smaller than 0.00005 in size is written as zero.
void field(Writer& w, const char* name, float value) {
    key(w, name);
    // Catalogue values have at most a few decimals; print 0.7, not the float's 0.699999988.
    w.Double(std::round(static_cast<double>(value) * 10000.0) / 10000.0);
}

// The C++ class of a record, without the namespace.
std::string className(const Ref& object) {
    // On a reference to a polymorphic class, typeid gives the dynamic type, so a subclass appears
    // under its own name even when the caller holds a base reference.
    const char* mangled = typeid(object).name();
    int status = 0;
    // The demangler returns a malloc'd buffer that the caller owns, hence std::free as the deleter
    // instead of delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw mangled name is used, so the field is still filled.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last scope mark: in "bb::RefStamp" it is found at 2, and the text from 4 on
    // is "RefStamp".
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// A missing status reads as 0, the same as a status whose maximum is 0.
int maxOf(const RefStatus* status) { return status ? status->getMax() : 0; }

void writeStamp(Writer& w, const RefStamp& stamp) {
    w.StartObject();
    field(w, "id", stamp.getStampId());
    field(w, "class", className(stamp));
    field(w, "name", stamp.getName());
    field(w, "detail", stamp.getDetail());
    field(w, "img", stamp.getImgId());
    field(w, "rank", stamp.getRank());
    field(w, "money", stamp.getMoney());
    // A stamp without a timer gets 0.0, which keeps the field present and numeric in every record.
    field(w, "charge", stamp.getTimer() ? stamp.getTimer()->getLimitTimer() : 0.0f);
    w.EndObject();
}

void writeStampList(Writer& w, const char* name, const StampList& stamps) {
    key(w, name);
    w.StartArray();
    for (const auto& stamp : stamps) writeStamp(w, *stamp);
    w.EndArray();
}

void writeChara(Writer& w, RefChara& chara) {
    w.StartObject();
    field(w, "id", chara.getCharaId());
    field(w, "class", className(chara));
    field(w, "name", chara.getName());
    field(w, "detail", chara.getDetail());
    field(w, "detailSummons", chara.getDetailSummons());
    field(w, "img", chara.getImgId());
    field(w, "hp", maxOf(chara.getHp()));
    field(w, "atk", maxOf(chara.getAtk()));
    field(w, "def", maxOf(chara.getDef()));
    field(w, "spd", maxOf(chara.getSpd()));
    field(w, "ma", maxOf(chara.getMa()));
    // Null means the character has no drop record, which stays distinct from a drop worth 0.
    key(w, "dropMoney");
    if (chara.getDrop()) {
        w.Int(chara.getDrop()->getMoney());
    } else {
        w.Null();
    }
    field(w, "summonType", static_cast<int>(chara.getSummonType()));
    field(w, "summonCost", chara.getTimerSummons() ? chara.getTimerSummons()->getLimitTimer() : 0.0f);
    field(w, "limitKill", chara.getLimitKill());
    field(w, "baseScale", chara.getBaseScale());
    key(w, "allies");
    w.StartArray();
    // Writing ids instead of whole characters keeps the output finite even if two characters list
    // each other as allies.
    for (const auto& ally : chara.getNakamaCharaList()) str(w, ally->getCharaId());
    w.EndArray();
    writeStampList(w, "cmdStamps", chara.getCmdStampList());
    writeStampList(w, "autoStamps", chara.getAutoStampList());
    w.EndObject();
}

void writeCharas(Writer& w, const char* name, const CharaList& charas) {
    key(w, name);
    w.StartArray();
    for (const auto& chara : charas) writeChara(w, *chara);
    w.EndArray();
}

// Every character the catalogue can build: the table, then the ten levelled Madani.
CharaList allCatalogueCharas() {
    StampFactory& factory = *StampFactory::getInstance();
    // A local copy of the table's ids, so appending the levelled ones leaves the factory's list as
    // it was.
    std::vector<std::string> ids = StampFactory::charaIds();
    for (int level = 1; level <= 10; ++level) ids.push_back(kMadaniDiffPrefix + std::to_string(level));
    CharaList charas;
    for (const auto& id : ids) {
        // Ids for which the factory returns null are left out, so writeCharas can dereference
        // every entry of this list.
        if (auto chara = factory.createChara(id)) charas.push_back(std::move(chara));
    }
    return charas;
}

void writeGachas(Writer& w) {
    key(w, "gachas");
    w.StartArray();
    // The kinds are listed by hand; a new one shows up in the dump only once it is added here.
    for (StampGacha kind : {GACHA_NORMAL, GACHA_MAMA, GACHA_MARVELOUS}) {
        const auto gacha = StampFactory::getInstance()->createGacha(kind);
        w.StartObject();
        field(w, "kind", static_cast<int>(gacha->getGacha()));
        field(w, "id", gacha->getId());
        field(w, "name", gacha->getName());
        field(w, "detail", gacha->getDetail());
        field(w, "cost", gacha->getCostMonety());
        key(w, "weights");
        w.StartObject();
        field(w, "10", gacha->getStampRankNormal());
        field(w, "20", gacha->getStampRankMaMaRare());
        field(w, "30", gacha->getStampRankMajiRare());
        field(w, "40", gacha->getStampRankMajiHanapaneeRare());
        field(w, "50", gacha->getStampRankMarvelous());
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
}

void writeStage(Writer& w, const RefStage& stage) {
    w.StartObject();
    field(w, "id", stage.getId());
    field(w, "iconId", stage.getIconId());
    field(w, "level", stage.getLevel());
    field(w, "timeLimit", stage.getTimeLimit());
    field(w, "bonus", stage.getBounas());
    field(w, "storyOp", stage.getStoryOp());
    field(w, "storyEnd", stage.getStoryEnd());
    key(w, "battles");
    w.StartArray();
    for (const auto& battle : stage.getBattleList()) str(w, battle->getCharaId());
    w.EndArray();
    w.EndObject();
}

// Serves both the missions and the events, which differ only in the key they are stored under.
void writeMissions(Writer& w, const char* name, const MissionList& missions) {
    key(w, name);
    w.StartArray();
    for (const auto& mission : missions) {
        w.StartObject();
        field(w, "id", mission->getId());
        field(w, "name", mission->getName());
        field(w, "treeMoney", mission->getTreeMoney());
        key(w, "stages");
        w.StartArray();
        for (const auto& stage : mission->getStageList()) writeStage(w, *stage);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

void writeStories(Writer& w) {
    key(w, "stories");
    w.StartArray();
    for (const auto& id : StoryFactory::storyIds()) {
        const auto story = StoryFactory::getInstance()->createStory(id);
        w.StartObject();
        field(w, "id", id);
        field(w, "title", story->getTitle());
        key(w, "scenes");
        w.StartArray();
        for (const auto& scene : story->getSceneList()) {
            w.StartObject();
            field(w, "text", scene->getText());
            field(w, "img", scene->getImg());
            field(w, "bgm", scene->getBgm());
            field(w, "se", scene->getSe());
            field(w, "effect", scene->getEffect());
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

// Call only after the root object is closed. The text is copied out because the buffer belongs to
// the caller and dies with it; the newline ends the last line.
std::string finish(rapidjson::StringBuffer& buffer) { return std::string(buffer.GetString()) + "\n"; }

}  // namespace

std::string CatalogueDump::catalogueJson() {
    const GameManager& gm = *GameManager::getInstance();
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    writeMissions(w, "missions", gm.getMissionList());
    writeMissions(w, "events", gm.getEventList());
    writeCharas(w, "enemies", gm.getEnemyList());
    writeCharas(w, "characters", allCatalogueCharas());
    writeStampList(w, "bearStamps", gm.getStampList());
    writeGachas(w);
    writeStories(w);
    key(w, "defaultBear");
    writeChara(w, *GameManager::createDefaultBear());
    w.EndObject();
    return finish(buffer);
}

std::string CatalogueDump::saveJson(const PreferenceStore& store) {
    auto entries = store.entries();
    // Sorting makes the output independent of the order in which the store hands out its entries.
    // Keys compare as text, so "a10" comes before "a2".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    for (const auto& e : entries) {
        // A string written where the object expects a key becomes that key, so no separate call is
        // needed.
        str(w, e.key);
        // Each case writes one value to match the key above; a new entry type needs its own case,
        // or its key would be left without a value.
        switch (e.type) {
            case PreferenceStore::Entry::Type::Bool: w.Bool(e.text == "true"); break;
            // Parsed as base 10: text without a leading number gives 0, and a number out of range
            // is clamped to the nearest 64-bit limit.
            case PreferenceStore::Entry::Type::Int: w.Int64(std::strtoll(e.text.c_str(), nullptr, 10)); break;
            case PreferenceStore::Entry::Type::String: str(w, e.text); break;
        }
    }
    w.EndObject();
    return finish(buffer);
}

}  // namespace bb
