/*
 * Checks the stamps and gachas that StampFactory builds: every listed id gives a complete stamp of
 * its own class, unknown ids give none, and ranks, prices and names have their designed values.
 * Several tests walk stampIds(), so a new stamp is covered by them without an edit. The rank sets
 * and the ticket totals are written out, however, and have to change together with the catalogue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

#include "game/data/StampFactory.h"
#include "game/stamps/RefStampBear.h"

using namespace bb;

namespace {

StampFactory& factory() { return *StampFactory::getInstance(); }

// Counts newlines plus one: "a\nb" gives 2, an empty text gives 1, and a trailing newline counts
// as one more line.
size_t lineCount(const std::string& text) {
    return 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(StampCatalogue, EveryBearStampBuildsFromItsId) {
    const auto ids = StampFactory::stampIds();
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "ids are unique";
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        auto stamp = factory().createStamp(id);
        ASSERT_TRUE(stamp);
        // typeid on the dereferenced pointer gives the type of the object itself, so a stamp built
        // as the plain base class is caught here even though it has an id and a name.
        EXPECT_NE(typeid(*stamp), typeid(RefStamp)) << "a row without its skill class";
        EXPECT_EQ(stamp->getStampId(), id);
        EXPECT_FALSE(stamp->getName().empty());
        EXPECT_FALSE(stamp->getImgId().empty());
        const int rank = stamp->getRank();
        EXPECT_TRUE(rank == STAMP_RANK_NORMAL || rank == STAMP_RANK_MAMA_RARE || rank == STAMP_RANK_MAJI_RARE)
            << rank;
        EXPECT_GT(stamp->getMoney(), 0);
        EXPECT_GT(stamp->getTimer()->getLimitTimer(), 0.0f);
        // A new stamp starts uncharged, ready and with no battles behind it, whatever its limit.
        EXPECT_EQ(stamp->getTimer()->getTime(), 0.0f);
        EXPECT_EQ(stamp->getState(), STAMP_READY);
        EXPECT_EQ(stamp->getBattleNum(), 0);
        const size_t lines = lineCount(stamp->getDetail());
        EXPECT_TRUE(lines == 2 || lines == 3) << stamp->getDetail();
    }
}

TEST(StampCatalogue, TheFireAndTheGuardAsDesigned) {
    auto fire = factory().createStamp(kStampKumaFire);
    ASSERT_TRUE(fire);
    EXPECT_EQ(typeid(*fire), typeid(RefStampBearFire));
    EXPECT_EQ(fire->getName(), "森のファイアーダンス");
    EXPECT_EQ(fire->getRank(), STAMP_RANK_MAJI_RARE);
    EXPECT_EQ(fire->getMoney(), 500);
    EXPECT_FLOAT_EQ(fire->getTimer()->getLimitTimer(), 5.0f);
    EXPECT_EQ(fire->getStampId(), "stamp_kuma_fire");

    // Its picture is not named after its id.
    auto guard = factory().createStamp(kStampKumaGuard);
    ASSERT_TRUE(guard);
    EXPECT_FLOAT_EQ(guard->getTimer()->getLimitTimer(), 2.5f);
    EXPECT_EQ(guard->getImgId(), "stamp_kuma_def.png");
}

TEST(StampCatalogue, RanksSplitFiveSixFive) {
    std::map<int, std::set<std::string>> perRank;
    for (const std::string& id : StampFactory::stampIds())
        perRank[factory().createStamp(id)->getRank()].insert(id);
    using Ids = std::set<std::string>;
    // The three sets hold 5 + 6 + 5 = 16 ids, and the size check at the end rules out a fourth
    // rank. A stamp that is added or moves to another rank fails here, and the ticket totals
    // further down depend on the same split.
    EXPECT_EQ(perRank[10], (Ids{"stamp_kuma_punch", "stamp_kuma_kee", "stamp_kuma_sha", "stamp_kuma_guard",
                                "stamp_kuma_hiranihirani"}));
    EXPECT_EQ(perRank[20], (Ids{"stamp_kuma_magokoro", "stamp_kuma_manta", "stamp_kuma_stamp",
                                "stamp_kuma_rolling", "stamp_kuma_salmon_missile", "stamp_kuma_shower"}));
    EXPECT_EQ(perRank[30], (Ids{"stamp_kuma_shikuzan", "stamp_kuma_tetsuzanko", "stamp_kuma_shockwave",
                                "stamp_kuma_coffee", "stamp_kuma_fire"}));
    EXPECT_EQ(perRank.size(), 3u);
}

TEST(StampCatalogue, EachCallBuildsAnIndependentStamp) {
    auto a = factory().createStamp(kStampKumaFire);
    auto b = factory().createStamp(kStampKumaFire);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    // Timer and name are changed on one stamp only; if the factory shared either between stamps,
    // the other would show the change.
    a->getTimer()->setTime(5.0f);
    a->setName("changed");
    EXPECT_EQ(b->getTimer()->getTime(), 0.0f);
    EXPECT_EQ(b->getName(), "森のファイアーダンス");
    // A count of 1 means the factory keeps no reference of its own, so the stamp lives just as
    // long as the caller's pointer.
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST(StampCatalogue, UnknownIdsYieldNone) {
    // The lookup needs the exact id: a shortened id, one with an extra character and one in
    // capitals are all refused, with a null result rather than a fallback stamp.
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
    // Rank names go by exact value, not by range: 15 and 49 lie between known ranks and still get
    // the normal name, as do zero and negative ranks.
    const Case cases[] = {
        {10, "ノーマル"},   {20, "まあまあレア"}, {30, "マジレア"}, {40, "マジハンパねぇレア"},
        {50, "マーベラス"}, {0, "ノーマル"},      {9, "ノーマル"},  {11, "ノーマル"},
        {15, "ノーマル"},   {49, "ノーマル"},     {51, "ノーマル"}, {-10, "ノーマル"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        auto stamp = makeStamp<RefStamp>();
        stamp->setRank(c.rank);
        EXPECT_EQ(factory().getRankString(stamp.get()), c.text);
    }
    // A null stamp is accepted and gets the normal name as well.
    EXPECT_EQ(factory().getRankString(nullptr), "ノーマル");
}

TEST(StampCatalogue, GachasOfferedAndNot) {
    std::set<std::string> ids;
    for (const StampGacha kind : {GACHA_NORMAL, GACHA_MAMA, GACHA_MARVELOUS}) {
        SCOPED_TRACE(kind);
        auto gacha = factory().createGacha(kind);
        ASSERT_TRUE(gacha);
        EXPECT_EQ(gacha->getGacha(), kind);
        EXPECT_FALSE(gacha->getName().empty());
        EXPECT_EQ(gacha->getDetail(), gacha->getName());
        EXPECT_GT(gacha->getCostMonety(), 0);
        EXPECT_EQ(gacha->getReferenceCount(), 1);
        ids.insert(gacha->getId());
    }
    EXPECT_EQ(ids, (std::set<std::string>{"gacha_normal", "gacha_mama", "gacha_Marvelous"}));

    auto marvelous = factory().createGacha(GACHA_MARVELOUS);
    EXPECT_EQ(marvelous->getCostMonety(), 1000);
    EXPECT_EQ(marvelous->getStampRankMajiRare(), 2);
    EXPECT_EQ(marvelous->getStampRankMajiHanapaneeRare(), 2);
    EXPECT_EQ(marvelous->getStampRankMarvelous(), 1);

    // A kind that is not on offer still yields an object that keeps the kind it was asked for,
    // with empty texts and zero cost and weights. Callers cannot tell it from a real gacha by
    // testing for null.
    for (const int kind : {0, 40}) {
        SCOPED_TRACE(kind);
        auto none = factory().createGacha(static_cast<StampGacha>(kind));
        ASSERT_TRUE(none);
        EXPECT_EQ(none->getGacha(), kind);
        EXPECT_EQ(none->getId(), "");
        EXPECT_EQ(none->getName(), "");
        EXPECT_EQ(none->getCostMonety(), 0);
        EXPECT_EQ(none->getStampRankNormal() + none->getStampRankMaMaRare() + none->getStampRankMajiRare() +
                      none->getStampRankMajiHanapaneeRare() + none->getStampRankMarvelous(),
                  0);
    }
}

TEST(StampCatalogue, GachaTicketsOverTheCatalogueGiveTheAdvertisedOdds) {
    // Tickets per gacha = sum over stamps of the weight of its rank.
    const std::pair<StampGacha, int> totals[] = {{GACHA_NORMAL, 43}, {GACHA_MAMA, 28}, {GACHA_MARVELOUS, 10}};
    // With 5, 6 and 5 stamps at ranks 10, 20 and 30, the marvelous gacha's weight of 2 for rank 30
    // gives 5 * 2 = 10 tickets. That is its whole total, so ranks 10 and 20 add nothing there. Its
    // weights for ranks 40 and 50 add nothing either, as no stamp has those ranks.
    for (const auto& [kind, expected] : totals) {
        SCOPED_TRACE(kind);
        auto gacha = factory().createGacha(kind);
        const std::map<int, int> weight = {{10, gacha->getStampRankNormal()},
                                           {20, gacha->getStampRankMaMaRare()},
                                           {30, gacha->getStampRankMajiRare()},
                                           {40, gacha->getStampRankMajiHanapaneeRare()},
                                           {50, gacha->getStampRankMarvelous()}};
        int tickets = 0;
        // at() throws for a rank without a weight, so such a stamp cannot slip through as zero
        // tickets.
        for (const std::string& id : StampFactory::stampIds())
            tickets += weight.at(factory().createStamp(id)->getRank());
        EXPECT_EQ(tickets, expected);
    }
}
