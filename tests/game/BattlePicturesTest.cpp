// A battle decodes its pictures while it is built, so no frame of it waits on a decode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "game/battle/BattleSimulator.h"
#include "support/EveryStage.h"

namespace bb::test {
namespace {

class BattlePictures : public ::testing::TestWithParam<StagePlan> {};

}  // namespace

// One test per stage. The fixed seed makes a failing stage play the same way again, and the hook
// compares the cache's list of decoded files after each frame.
TEST_P(BattlePictures, NoPictureIsDecodedInsideTheGreedyBotsBattle) {
    BattleSimulator::Options options;
    ASSERT_TRUE(BattleSimulator::parseStage(GetParam().path(), options));
    options.seed = 1;
    options.decodePictures = true;
    size_t built = 0;
    std::vector<std::string> late;
    options.afterFrame = [&](uint64_t frame) {
        const std::vector<std::string>& decoded =
            Director::getInstance()->getTextureCache()->getDecodedFiles();
        // Frame 0 sets the baseline: what was decoded up to here belongs to building the battle.
        if (frame == 0) built = decoded.size();
        // Starts behind the baseline and the names already noted, so no file is listed twice. With
        // 40 built and 2 late, a list of 43 adds just entry 42.
        for (size_t i = built + late.size(); i < decoded.size(); ++i) late.push_back(decoded[i]);
    };
    std::string error;
    const BattleSimulator::Result result = BattleSimulator::run(options, &error);
    ASSERT_EQ(error, "");
    EXPECT_NE(result.outcome, "unfinished");
    std::string names;
    for (const std::string& name : late) names += "\n  " + name;
    EXPECT_TRUE(late.empty()) << "decoded during the battle:" << names;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, BattlePictures, ::testing::ValuesIn(everyStage()),
                         [](const ::testing::TestParamInfo<StagePlan>& info) {
                             // The stage's name becomes part of the test name, so a failure tells
                             // which stage it was.
                             return info.param.testName();
                         });

}  // namespace bb::test
