#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>

#include "game/data/StampFactory.h"
#include "game/stamps/RefStampBear.h"

using namespace bb;

namespace {

struct ExpectedBearStamp {
    const char* id;
    const std::type_info* type;
    const char* name;
    const char* img;
    int rank;
    int price;
    float charge;
};

// The bear's stamps as the game design gives them, in matching order.
const ExpectedBearStamp kExpectedBearStamps[] = {
    {"stamp_kuma_punch", &typeid(RefStampBearPunch), "こいつめっ！", "02.png", 10, 100, 3.0f},
    {"stamp_kuma_kee", &typeid(RefStampBearJump), "けぇええええ", "stamp_kuma_kee.png", 10, 100, 1.0f},
    {"stamp_kuma_sha", &typeid(RefStampBearSha), "シャッ", "stamp_kuma_sha.png", 10, 120, 3.5f},
    {"stamp_kuma_guard", &typeid(RefStampBearGuard), "ガード", "stamp_kuma_def.png", 10, 80, 2.5f},
    {"stamp_kuma_hiranihirani", &typeid(RefStampBearHiraniHirani), "ひらにひらに",
     "stamp_kuma_hiranihirani.png", 10, 90, 3.0f},
    {"stamp_kuma_magokoro", &typeid(RefStampBearMagokoro), "まごころ", "stamp_kuma_magokoro.png", 20, 150,
     3.5f},
    {"stamp_kuma_shikuzan", &typeid(RefStampBearSinkuzan), "真空クマ斬り", "stamp_kuma_sonic.png", 30, 350,
     5.0f},
    {"stamp_kuma_tetsuzanko", &typeid(RefStampBearTetsuzanko), "クマ式テツザンコウ", "11.png", 30, 300, 6.0f},
    {"stamp_kuma_manta", &typeid(RefStampBearManta), "クマンタ", "v2_11.png", 20, 180, 3.0f},
    {"stamp_kuma_stamp", &typeid(RefStampBearStamp), "スタンプクマさん", "stamp_kuma_stamp.png", 20, 220,
     4.0f},
    {"stamp_kuma_rolling", &typeid(RefStampBearRolling), "ローリングま", "23.png", 20, 200, 4.0f},
    {"stamp_kuma_shockwave", &typeid(RefStampBearShockWave), "ショックウェーブ", "27.png", 30, 450, 4.0f},
    {"stamp_kuma_coffee", &typeid(RefStampBearCoffee), "エグゼグティブcoffee", "stamp_coffee_break.png", 30,
     250, 3.5f},
    {"stamp_kuma_salmon_missile", &typeid(RefStampBearSalmonMissile), "サーモンミサイル",
     "stamp_kuma_missile.png", 20, 200, 2.5f},
    {"stamp_kuma_fire", &typeid(RefStampBearFire), "森のファイアーダンス", "stamp_kuma_fire.png", 30, 500,
     5.0f},
    {"stamp_kuma_shower", &typeid(RefStampBearShower), "森のシャワータイム", "stamp_kuma_shower.png", 20, 200,
     4.0f},
};

StampFactory& factory() { return *StampFactory::getInstance(); }

size_t lineCount(const std::string& text) {
    return 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(StampCatalogue, EveryBearStampMatchesItsRow) {
    for (const ExpectedBearStamp& e : kExpectedBearStamps) {
        SCOPED_TRACE(e.id);
        auto stamp = factory().createStamp(e.id);
        ASSERT_TRUE(stamp);
        EXPECT_EQ(typeid(*stamp), *e.type) << typeid(*stamp).name();
        EXPECT_EQ(stamp->getStampId(), e.id);
        EXPECT_EQ(stamp->getName(), e.name);
        EXPECT_EQ(stamp->getImgId(), e.img);
        EXPECT_EQ(stamp->getRank(), e.rank);
        EXPECT_EQ(stamp->getMoney(), e.price);
        EXPECT_FLOAT_EQ(stamp->getTimer()->getLimitTimer(), e.charge);
        EXPECT_EQ(stamp->getTimer()->getTime(), 0.0f);
        EXPECT_EQ(stamp->getState(), STAMP_READY);
        EXPECT_EQ(stamp->getBattleNum(), 0);
        const size_t lines = lineCount(stamp->getDetail());
        EXPECT_TRUE(lines == 2 || lines == 3) << stamp->getDetail();
    }
}

TEST(StampCatalogue, RanksSplitFiveSixFive) {
    std::map<int, int> perRank;
    for (const ExpectedBearStamp& e : kExpectedBearStamps) ++perRank[factory().createStamp(e.id)->getRank()];
    EXPECT_EQ(perRank, (std::map<int, int>{{10, 5}, {20, 6}, {30, 5}}));
}

TEST(StampCatalogue, EachCallBuildsAnIndependentStamp) {
    auto a = factory().createStamp(kStampKumaFire);
    auto b = factory().createStamp(kStampKumaFire);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    a->getTimer()->setTime(5.0f);
    a->setName("changed");
    EXPECT_EQ(b->getTimer()->getTime(), 0.0f);
    EXPECT_EQ(b->getName(), "森のファイアーダンス");
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST(StampCatalogue, UnknownIdsYieldNone) {
    for (const char* id : {"", "stamp_kuma", "stamp_kuma_fire2", "STAMP_KUMA_FIRE", "beam", "jump"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(factory().createStamp(id));
    }
}

TEST(StampCatalogue, RankNamesWithNormalForAnythingElse) {
    struct Case {
        int rank;
        const char* text;
    };
    const Case cases[] = {{10, "ノーマル"},           {20, "まあまあレア"}, {30, "マジレア"},
                          {40, "マジハンパねぇレア"}, {50, "マーベラス"},   {0, "ノーマル"},
                          {15, "ノーマル"},           {-10, "ノーマル"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        auto stamp = makeStamp<RefStamp>();
        stamp->setRank(c.rank);
        EXPECT_EQ(factory().getRankString(stamp.get()), c.text);
    }
    EXPECT_EQ(factory().getRankString(nullptr), "ノーマル");
}

TEST(StampCatalogue, GachaDefinitions) {
    struct Case {
        int kind;
        const char* id;
        const char* name;
        int cost;
        int weights[5];
    };
    const Case cases[] = {
        {10, "gacha_normal", "ノーマルガチャ", 300, {5, 3, 0, 0, 0}},
        {20, "gacha_mama", "まあまあガチャ", 700, {0, 3, 2, 1, 0}},
        {30, "gacha_Marvelous", "マーベラスガチャ", 1000, {0, 0, 2, 2, 1}},
        {0, "", "", 0, {0, 0, 0, 0, 0}},
        {40, "", "", 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto gacha = factory().createGacha(static_cast<StampGacha>(c.kind));
        ASSERT_TRUE(gacha);
        EXPECT_EQ(gacha->getGacha(), c.kind);
        EXPECT_EQ(gacha->getId(), c.id);
        EXPECT_EQ(gacha->getName(), c.name);
        EXPECT_EQ(gacha->getDetail(), c.name);
        EXPECT_EQ(gacha->getCostMonety(), c.cost);
        EXPECT_EQ(gacha->getStampRankNormal(), c.weights[0]);
        EXPECT_EQ(gacha->getStampRankMaMaRare(), c.weights[1]);
        EXPECT_EQ(gacha->getStampRankMajiRare(), c.weights[2]);
        EXPECT_EQ(gacha->getStampRankMajiHanapaneeRare(), c.weights[3]);
        EXPECT_EQ(gacha->getStampRankMarvelous(), c.weights[4]);
        EXPECT_EQ(gacha->getReferenceCount(), 1);
    }
}

TEST(StampCatalogue, GachaTicketsOverTheCatalogueGiveTheAdvertisedOdds) {
    // Tickets per gacha = sum over stamps of the weight of its rank.
    const std::pair<StampGacha, int> totals[] = {{GACHA_NORMAL, 43}, {GACHA_MAMA, 28}, {GACHA_MARVELOUS, 10}};
    for (const auto& [kind, expected] : totals) {
        SCOPED_TRACE(kind);
        auto gacha = factory().createGacha(kind);
        const std::map<int, int> weight = {{10, gacha->getStampRankNormal()},
                                           {20, gacha->getStampRankMaMaRare()},
                                           {30, gacha->getStampRankMajiRare()},
                                           {40, gacha->getStampRankMajiHanapaneeRare()},
                                           {50, gacha->getStampRankMarvelous()}};
        int tickets = 0;
        for (const ExpectedBearStamp& e : kExpectedBearStamps)
            tickets += weight.at(factory().createStamp(e.id)->getRank());
        EXPECT_EQ(tickets, expected);
    }
}
