#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/FileUtils.h"
#include "game/core/GameManager.h"
#include "game/data/RefChara.h"
#include "game/data/StampFactory.h"
#include "game/stamps/RefStamp.h"

namespace bb {
namespace {

// Every picture a catalogue record names must ship with the game; a typo in a table would
// otherwise show as an empty sprite in battle or on the bear screen.
void collect(RefChara& chara, std::set<std::string>& names) {
    names.insert(chara.getImgId());
    for (const auto& stamp : chara.getCmdStampList()) names.insert(stamp->getImgId());
    for (const auto& stamp : chara.getAutoStampList()) names.insert(stamp->getImgId());
}

TEST(CatalogueAssets, EveryCharacterAndStampPictureExists) {
    std::set<std::string> names;
    StampFactory* factory = StampFactory::getInstance();
    for (const std::string& id : StampFactory::charaIds()) {
        RefPtr<RefChara> chara = factory->createChara(id);
        ASSERT_TRUE(chara) << id;
        collect(*chara, names);
    }
    for (int level = 1; level <= 10; ++level) {
        RefPtr<RefChara> madani =
            factory->createMadaniDiff(std::string(kMadaniDiffPrefix) + std::to_string(level));
        ASSERT_TRUE(madani) << level;
        collect(*madani, names);
    }
    GameManager::getInstance()->load();
    for (const auto& stamp : GameManager::getInstance()->getStampList()) names.insert(stamp->getImgId());
    collect(*GameManager::getInstance()->getRefPlayerChara(), names);

    ASSERT_GT(names.size(), 60u) << "the catalogue names far more pictures than this";
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(name)) << name;
    }
}

}  // namespace
}  // namespace bb
