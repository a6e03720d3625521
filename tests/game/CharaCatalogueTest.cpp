#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/core/GameManager.h"
#include "game/data/MissionFactory.h"
#include "game/data/RefCharaKind.h"
#include "game/data/StampFactory.h"
#include "game/stamps/RefStampBear.h"
#include "game/stamps/RefStampLion.h"
#include "game/stamps/RefStampMadMappo.h"
#include "game/stamps/RefStampMadagascar.h"
#include "game/stamps/RefStampMadani.h"
#include "game/stamps/RefStampMadazaru.h"
#include "game/stamps/RefStampMagamo.h"
#include "game/stamps/RefStampMagenta.h"
#include "game/stamps/RefStampMagicMashroom.h"
#include "game/stamps/RefStampMalachitegreen.h"
#include "game/stamps/RefStampMamushi.h"
#include "game/stamps/RefStampMandrake.h"
#include "game/stamps/RefStampManjusaka.h"
#include "game/stamps/RefStampMannenhitsu.h"
#include "game/stamps/RefStampMantikan.h"
#include "game/stamps/RefStampMappo.h"
#include "game/stamps/RefStampMarcchagall.h"
#include "game/stamps/RefStampMarigold.h"
#include "game/stamps/RefStampMarimo.h"
#include "game/stamps/RefStampMars.h"
#include "game/stamps/RefStampMaskingTape.h"
#include "game/stamps/RefStampMatagi.h"
#include "game/stamps/RefStampMatatabi.h"
#include "game/stamps/RefStampMayoerutamashi.h"

using namespace bb;

namespace {

constexpr int kNoDrop = -1;

struct ExpectedChara {
    const char* id;
    const std::type_info* type;
    const char* name;
    const char* img;
    int stats[5];  // hp, atk, def, spd, ma
    int money;
    int summonLevel;
    int limitKill;
    float scale;
    std::vector<std::string> allies;
    bool hasDetail;
};

// The character table as the game design gives it, in catalogue order (malion before its upgrade).
const ExpectedChara kExpectedCharas[] = {
    {"malion",
     &typeid(RefCharaLion),
     "マーライオン",
     "chara_malion.png",
     {30, 5, 5, 2, 0},
     50,
     2,
     3,
     0.7f,
     {},
     true},
    {"madani",
     &typeid(RefCharaMadani),
     "マダニ",
     "chara_madani_s.png",
     {10, 1, 1, 1, 0},
     5,
     1,
     3,
     0.5f,
     {},
     true},
    {"mappo",
     &typeid(RefCharaMappo),
     "マッポ",
     "chara_mappo.png",
     {1, 1, 1, 1, 0},
     kNoDrop,
     3,
     -1,
     0.5f,
     {},
     false},
    {"madmappo",
     &typeid(RefCharaMadMappo),
     "マッドマッポ",
     "chara_madmappo.png",
     {100, 999, 50, 10, 0},
     kNoDrop,
     3,
     -1,
     0.5f,
     {},
     false},
    {"matagi",
     &typeid(RefCharaMatagi),
     "マタギ",
     "chara_matagi.png",
     {999, 999, 999, 999, 0},
     kNoDrop,
     3,
     -1,
     0.5f,
     {},
     false},
    {"magamo",
     &typeid(RefCharaMagamo),
     "マガモ",
     "chara_magamo.png",
     {25, 3, 3, 1, 0},
     10,
     1,
     4,
     0.5f,
     {},
     true},
    {"mash",
     &typeid(RefCharaMagicMashroom),
     "マッシュルーム",
     "chara_mashroom.png",
     {40, 3, 3, 1, 0},
     17,
     1,
     5,
     0.5f,
     {},
     true},
    {"magicmash",
     &typeid(RefCharaMagicMashroom),
     "マジックマッシュルーム",
     "chara_mash.png",
     {60, 2, 3, 1, 0},
     22,
     2,
     8,
     0.5f,
     {},
     true},
    {"mandrake",
     &typeid(RefCharaMandrake),
     "マンドレイク",
     "chara_mandrake.png",
     {50, 10, 1, 1, 0},
     20,
     2,
     9,
     0.5f,
     {},
     true},
    {"marimo",
     &typeid(RefCharaMarimo),
     "まりも",
     "chara_marimo.png",
     {200, 5, 5, 2, 0},
     80,
     2,
     5,
     0.5f,
     {},
     true},
    {"madahoshigame",
     &typeid(RefCharaMadagascarHoshiGame),
     "マダガスカルホシガメ",
     "chara_madahoshigame.png",
     {90, 6, 8, 1, 0},
     32,
     2,
     8,
     0.5f,
     {},
     true},
    {"madalizard",
     &typeid(RefCharaMadagascarLizard),
     "マダガスカルセイルフィンリザード",
     "chara_madamitume.png",
     {70, 9, 4, 4, 0},
     36,
     2,
     9,
     0.5f,
     {},
     true},
    {"madamenfukurou",
     &typeid(RefCharaMadagascarMenfukurou),
     "マダガスカルメンフクロウ",
     "chara_madamenfukurou.png",
     {100, 7, 7, 1, 0},
     35,
     2,
     10,
     0.5f,
     {},
     true},
    {"madazaru",
     &typeid(RefCharaMadagascarMenfukurou),
     "マングースキツネザル",
     "chara_madazaru.png",
     {80, 7, 7, 1, 0},
     30,
     1,
     9,
     0.5f,
     {},
     true},
    {"madagascar",
     &typeid(RefCharaMadagascarIsrand),
     "マダガスカル島(模型)",
     "chara_madagascar.png",
     {200, 9, 12, 1, 20},
     100,
     2,
     10,
     0.7f,
     {"madahoshigame", "madamenfukurou", "madalizard", "madazaru"},
     true},
    {"mamushigusa",
     &typeid(RefCharaMamushigusa),
     "マムシグサ",
     "chara_mamushigusa.png",
     {100, 12, 12, 1, 0},
     40,
     1,
     11,
     0.5f,
     {"mamushi"},
     true},
    {"mamushi",
     &typeid(RefCharaMamushi),
     "マムシ",
     "chara_mamushi.png",
     {120, 15, 9, 2, 0},
     36,
     1,
     10,
     0.5f,
     {},
     true},
    {"matatabi",
     &typeid(RefCharaMatatabi),
     "マタタビ",
     "chara_matatabi.png",
     {90, 13, 13, 2, 0},
     42,
     2,
     9,
     0.5f,
     {"mantikan"},
     true},
    {"mantikan",
     &typeid(RefCharaMantican),
     "マンチカン",
     "chara_mantikan.png",
     {140, 15, 15, 2, 0},
     45,
     2,
     10,
     0.5f,
     {},
     true},
    {"mayoerutamashi",
     &typeid(RefCharaMayoerutamashi),
     "迷える魂",
     "chara_mayoerutamashi.png",
     {140, 17, 10, 2, 0},
     44,
     2,
     9,
     0.5f,
     {},
     true},
    {"manjusaka",
     &typeid(RefCharaManjusaka),
     "曼珠沙華",
     "chara_manjusage_after.png",
     {150, 20, 20, 3, 0},
     150,
     3,
     10,
     0.5f,
     {"mayoerutamashi"},
     true},
    {"maskingtape",
     &typeid(RefCharaMaskingTape),
     "マスキングテープ",
     "chara_maskingtape.png",
     {100, 15, 10, 3, 0},
     45,
     1,
     9,
     0.5f,
     {},
     true},
    {"mannenhitsu",
     &typeid(RefCharaMannenhitsu),
     "万年筆",
     "chara_mannenhitsu.png",
     {90, 22, 5, 3, 0},
     49,
     2,
     12,
     0.5f,
     {},
     true},
    {"mars",
     &typeid(RefCharaMannenhitsu),
     "マルス",
     "chara_mars.png",
     {150, 20, 20, 3, 20},
     80,
     2,
     15,
     0.5f,
     {"mannenhitsu"},
     true},
    {"malachitegreen",
     &typeid(RefCharaMalachitegreen),
     "マラカイトグリーン",
     "chara_malachitegreen.png",
     {100, 17, 17, 2, 15},
     50,
     1,
     8,
     0.5f,
     {"maskingtape"},
     true},
    {"marigold",
     &typeid(RefCharaMarigold),
     "マリーゴールド",
     "chara_marigold.png",
     {120, 19, 18, 2, 17},
     55,
     2,
     9,
     0.5f,
     {"matatabi"},
     true},
    {"magenta",
     &typeid(RefCharaMagenta),
     "マゼンタ",
     "chara_magenta.png",
     {120, 20, 20, 2, 0},
     58,
     2,
     10,
     0.5f,
     {},
     true},
    {"marcchagall",
     &typeid(RefCharaMarcchagall),
     "マルクシャガール",
     "chara_marcchagall.png",
     {300, 30, 30, 2, 20},
     200,
     3,
     10,
     0.7f,
     {"magenta", "marigold", "malachitegreen"},
     true},
};

enum Kind { kCmd, kAuto };

struct ExpectedStamp {
    const char* charaId;
    Kind kind;
    const std::type_info* type;
    const char* name;
    const char* img;
    float charge;
    const char* stampId;
    bool hasDetail;
};

// Every Ma stamp, per character in the order they are added.
const ExpectedStamp kExpectedStamps[] = {
    {"malion", kCmd, &typeid(RefStampLionBeam), "オェー", "stamp_lion_output.png", 5.0f, "beam", true},
    {"malion", kCmd, &typeid(RefStampLionRocket), "もう一軒行こう", "stamp_lion_mouiken.png", 3.0f, "",
     false},
    {"malion", kCmd, &typeid(RefStampBearManta), "", "stamp_lion_toberu.png", 4.0f, "jump", false},
    {"malion", kAuto, &typeid(RefStampLionSea), "まーまーまーまー", "stamp_lion_mouiken.png", 1.0f, "",
     false},
    {"madani", kCmd, &typeid(RefStampMadaniDrain), "ブラッドドレイン", "chara_madani.png", 1.0f, "", true},
    {"madani", kCmd, &typeid(RefStampMadaniJump), "ピョィ！", "stamp_madani_jump.png", 2.0f, "", false},
    {"mappo", kCmd, &typeid(RefStampMappoAttack), "とりしまり", "chara_mappo.png", 5.0f, "", false},
    {"madmappo", kCmd, &typeid(RefStampMadMappoAttack), "とりしまり", "stamp_madmappo.png", 3.0f, "", false},
    {"matagi", kCmd, &typeid(RefStampMatagiMurataGun), "村田銃", "stamp_matagi.png", 0.1f, "", false},
    {"magamo", kCmd, &typeid(RefStampMagamoNegiMissile), "ネギミサイル", "stamp_magamo_negi.png", 5.0f, "",
     true},
    {"magamo", kCmd, &typeid(RefStampMagamoAttack), "急降下", "chara_magamo.png", 3.0f, "", false},
    {"mash", kCmd, &typeid(RefStampMagicMashroomAttack), "くるくる", "chara_mashroom.png", 3.0f, "", true},
    {"mash", kCmd, &typeid(RefStampMadaniJump), "ピョィ！", "chara_mashroom.png", 5.0f, "", false},
    {"magicmash", kCmd, &typeid(RefStampMagicMashroomDream), "トリップしようよ！",
     "stamp_magicmash_sleep.png", 4.0f, "", true},
    {"magicmash", kCmd, &typeid(RefStampMagicMashroomAttack), "くるくる", "chara_mash.png", 2.0f, "", false},
    {"mandrake", kCmd, &typeid(RefStampMandrakeScream), "絶叫スクリーム", "chara_mandrake.png", 1.0f, "",
     true},
    {"marimo", kCmd, &typeid(RefStampMarimoCure), "ちょっと光合成してくる", "stamp_marimo_cure.png", 3.0f, "",
     true},
    {"marimo", kCmd, &typeid(RefStampBearTetsuzanko), "", "stamp_marimo_shu.png", 3.0f, "", false},
    {"marimo", kCmd, &typeid(RefStampMarimoAttack), "ゴロゴロしたい", "stamp_marimo_gorogoro.png", 3.0f, "",
     false},
    {"marimo", kCmd, &typeid(RefStampMarimoGuard), "成長したよ！", "stamp_marimo_gattai.png", 4.0f, "",
     false},
    {"marimo", kAuto, &typeid(RefStampMarimoAkanco), "壁紙チェンジ！", "chara_marimo.png", 2.0f, "", false},
    {"madahoshigame", kCmd, &typeid(RefStampMadagascarHoshiGameGuard), "タートルボディアップ",
     "chara_madahoshigame.png", 99.0f, "", true},
    {"madahoshigame", kCmd, &typeid(RefStampBearGuard), "ガード", "chara_madahoshigame.png", 2.0f, "", true},
    {"madahoshigame", kCmd, &typeid(RefStampMadagascarHoshiGamePress), "プレス", "chara_madahoshigame.png",
     2.0f, "", false},
    {"madalizard", kCmd, &typeid(RefStampMadagascarLizardMagan), "封印されし邪気眼", "chara_madamitume.png",
     3.0f, "", true},
    {"madalizard", kCmd, &typeid(RefStampMadagascarLizard3Way), "プレス", "chara_madamitume.png", 3.0f, "",
     false},
    {"madalizard", kCmd, &typeid(RefStampMadagascarLizardAttack), "攻撃", "chara_madamitume.png", 2.0f, "",
     false},
    {"madalizard", kCmd, &typeid(RefStampMadagascarLizardJump), "ジャンプ", "chara_madamitume.png", 4.0f, "",
     false},
    {"madamenfukurou", kCmd, &typeid(RefStampMadagascarMenhukurouFall), "急降下", "chara_madamenfukurou.png",
     2.0f, "", true},
    {"madazaru", kCmd, &typeid(RefStampMadazaruCure), "花の蜜", "chara_madazaru.png", 1.0f, "", true},
    {"madagascar", kCmd, &typeid(RefStampMadagascarTyphoon), "巨大サイクロン", "stamp_madagascar_typhoon.png",
     10.0f, "", true},
    {"madagascar", kCmd, &typeid(RefStampMadagascarTyphoonAttack), "サイクロン",
     "stamp_madagascar_typhoon_attack.png", 7.0f, "", true},
    {"madagascar", kAuto, &typeid(RefStampMadagascarWorld), "壁紙チェンジ！", "chara_madagascar.png", 2.0f,
     "", false},
    {"mamushigusa", kCmd, &typeid(RefStampMamushigusaSeed), "種子マシンガン", "chara_mamushigusa.png", 3.0f,
     "", true},
    {"mamushi", kCmd, &typeid(RefStampMamushiPoison), "ポイズンバイト", "chara_mamushi.png", 3.0f, "", true},
    {"mamushi", kCmd, &typeid(RefStampMadaniJump), "ジャンプ", "chara_mamushi.png", 2.0f, "", false},
    {"matatabi", kCmd, &typeid(RefStampMatatabiAttack), "Relax or Aggressive", "chara_matatabi.png", 3.0f, "",
     true},
    {"mantikan", kCmd, &typeid(RefStampMantikanKick), "短足猫おろしキック", "chara_mantikan.png", 1.0f, "",
     true},
    {"mayoerutamashi", kCmd, &typeid(RefStampMayoerutamashiAttack), "お彼岸ウォーキング",
     "chara_mayoerutamashi.png", 2.0f, "", true},
    {"manjusaka", kCmd, &typeid(RefStampManjusakaLaser), "お彼岸ファンネル", "stamp_mamushigusa_funnel.png",
     5.0f, "", true},
    {"manjusaka", kCmd, &typeid(RefStampManjusakaPoison), "極楽アルカロイド", "stamp_mamushigusa_poison.png",
     4.0f, "", false},
    {"manjusaka", kCmd, &typeid(RefStampManjusakaSoul), "瞑想サクリファイス",
     "stamp_mamushigusa_sacrifice.png", 8.0f, "", false},
    {"manjusaka", kCmd, &typeid(RefStampManjusakaTimer), "涅槃クロックアップ", "stamp_mamushigusa_clock.png",
     4.0f, "", false},
    {"manjusaka", kAuto, &typeid(RefStampManjusakaChange), "壁紙チェンジ！", "chara_manjusage_after.png",
     2.0f, "", false},
    {"maskingtape", kCmd, &typeid(RefStampMaskingTapeBind), "バインドテーピング", "chara_maskingtape.png",
     2.0f, "", true},
    {"maskingtape", kCmd, &typeid(RefStampMaskingTapeRolling), "くるくる！", "chara_maskingtape.png", 2.0f,
     "", false},
    {"mannenhitsu", kCmd, &typeid(RefStampMannenhitsuAttack), "ペン先ニードル", "chara_mannenhitsu.png", 2.0f,
     "", true},
    {"mars", kCmd, &typeid(RefStampMarsMeteo), "マーズメテオ", "chara_mars.png", 2.0f, "", true},
    {"mars", kCmd, &typeid(RefStampMarsFireAttack), "マーズアタック", "chara_mars.png", 7.0f, "", false},
    {"malachitegreen", kCmd, &typeid(RefStampMalachitegreenBrust), "マラカイトブラスト",
     "chara_malachitegreen.png", 2.5f, "", true},
    {"marigold", kCmd, &typeid(RefStampMarigoldBrust), "マリーブラスト", "chara_marigold.png", 2.0f, "",
     true},
    {"magenta", kCmd, &typeid(RefStampMagentaBrust), "マゼンタブラスト", "chara_magenta.png", 1.5f, "", true},
    {"marcchagall", kCmd, &typeid(RefStampMarcchagallMoon), "Moon", "stamp_marc_moon.png", 4.0f, "", true},
    {"marcchagall", kCmd, &typeid(RefStampMarcchagallDream), "Sleep", "stamp_marc_sleep.png", 4.0f, "",
     false},
    {"marcchagall", kCmd, &typeid(RefStampMarcchagallLove), "Love", "stamp_marc_love.png", 8.0f, "", false},
    {"marcchagall", kCmd, &typeid(RefStampMarcchagallSheep), "Sheep", "stamp_marcchagall_sheep.png", 8.0f, "",
     false},
    {"marcchagall", kAuto, &typeid(RefStampMarcchagallChange), "壁紙チェンジ！", "chara_marcchagall.png",
     0.1f, "", false},
};

float costOf(int summonLevel) { return summonLevel * 30.0f; }

StampFactory& factory() { return *StampFactory::getInstance(); }

std::vector<std::string> allyIds(RefChara& chara) {
    std::vector<std::string> ids;
    for (const auto& ally : chara.getNakamaCharaList()) ids.push_back(ally->getCharaId());
    return ids;
}

void expectStatus(const RefStatus* status, int max, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getMax(), max);
    EXPECT_EQ(status->getValue(), max);
}

// Descriptions are two or three short lines; the rest have none.
void expectDescription(const std::string& text, bool wanted) {
    if (!wanted) {
        EXPECT_EQ(text, "");
        return;
    }
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    EXPECT_TRUE(lines == 2 || lines == 3) << text;
}

void expectStamp(const RefStamp& stamp, const ExpectedStamp& e) {
    SCOPED_TRACE(e.img);
    EXPECT_EQ(typeid(stamp), *e.type) << typeid(stamp).name();
    EXPECT_EQ(stamp.getName(), e.name);
    EXPECT_EQ(stamp.getImgId(), e.img);
    EXPECT_FLOAT_EQ(stamp.getTimer()->getLimitTimer(), e.charge);
    EXPECT_EQ(stamp.getTimer()->getTime(), 0.0f);
    EXPECT_EQ(stamp.getStampId(), e.stampId);
    expectDescription(stamp.getDetail(), e.hasDetail);
    EXPECT_EQ(stamp.getRank(), 0);
    EXPECT_EQ(stamp.getMoney(), 0);
    EXPECT_EQ(stamp.getState(), STAMP_READY);
}

}  // namespace

TEST(CharaCatalogue, EveryCharacterMatchesItsRow) {
    for (const ExpectedChara& e : kExpectedCharas) {
        SCOPED_TRACE(e.id);
        auto chara = factory().createChara(e.id);
        ASSERT_TRUE(chara);
        EXPECT_EQ(typeid(*chara), *e.type) << typeid(*chara).name();
        EXPECT_EQ(chara->getCharaId(), e.id);
        EXPECT_EQ(chara->getName(), e.name);
        EXPECT_EQ(chara->getImgId(), e.img);
        expectDescription(chara->getDetail(), e.hasDetail);
        expectStatus(chara->getHp(), e.stats[0], "hp");
        expectStatus(chara->getAtk(), e.stats[1], "atk");
        expectStatus(chara->getDef(), e.stats[2], "def");
        expectStatus(chara->getSpd(), e.stats[3], "spd");
        expectStatus(chara->getMa(), e.stats[4], "ma");
        if (e.money == kNoDrop) {
            EXPECT_EQ(chara->getDrop(), nullptr);
        } else {
            ASSERT_NE(chara->getDrop(), nullptr);
            EXPECT_EQ(chara->getDrop()->getMoney(), e.money);
            EXPECT_EQ(chara->getDrop()->getStampId1(), "");
            EXPECT_EQ(chara->getDrop()->getDropItemPer(), 0);
        }
        EXPECT_EQ(chara->getSummonType(), e.summonLevel);
        EXPECT_FLOAT_EQ(chara->getTimerSummons()->getLimitTimer(), costOf(e.summonLevel));
        EXPECT_EQ(chara->getLimitKill(), e.limitKill);
        EXPECT_FLOAT_EQ(chara->getBaseScale(), e.scale);
        EXPECT_EQ(allyIds(*chara), e.allies);
        EXPECT_EQ(chara->getNakamaState(), NAKAMA_ENTER);
    }
}

TEST(CharaCatalogue, EveryCharacterCarriesItsStampsInOrder) {
    size_t seen = 0;
    for (const ExpectedChara& c : kExpectedCharas) {
        SCOPED_TRACE(c.id);
        auto chara = factory().createChara(c.id);
        ASSERT_TRUE(chara);
        std::vector<const ExpectedStamp*> cmd, autos;
        for (const ExpectedStamp& s : kExpectedStamps) {
            if (std::string(s.charaId) == c.id) (s.kind == kCmd ? cmd : autos).push_back(&s);
        }
        EXPECT_FALSE(cmd.empty());  // every catalogue character can act
        ASSERT_EQ(chara->getCmdStampList().size(), cmd.size());
        ASSERT_EQ(chara->getAutoStampList().size(), autos.size());
        for (size_t i = 0; i < cmd.size(); ++i) expectStamp(*chara->getCmdStampList()[i], *cmd[i]);
        for (size_t i = 0; i < autos.size(); ++i) expectStamp(*chara->getAutoStampList()[i], *autos[i]);
        seen += cmd.size() + autos.size();
    }
    EXPECT_EQ(seen, std::size(kExpectedStamps));  // no row belongs to an unknown character
}

TEST(CharaCatalogue, EveryCallBuildsANewRecord) {
    auto mash = factory().createChara("mash");
    auto magic = factory().createChara("magicmash");
    ASSERT_TRUE(mash && magic);
    EXPECT_EQ(typeid(*mash), typeid(*magic));
    EXPECT_NE(mash.get(), magic.get());

    auto first = factory().createChara("madani");
    auto second = factory().createChara("madani");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->getCmdStampList()[0].get(), second->getCmdStampList()[0].get());
    EXPECT_NE(first->getHp(), second->getHp());
    first->getHp()->setValue(1);
    EXPECT_EQ(second->getHp()->getValue(), 10);
    // The caller holds the only reference.
    EXPECT_EQ(first->getReferenceCount(), 1);
}

TEST(CharaCatalogue, MadagascarLendsItsResidentsAtLevelOne) {
    auto island = factory().createChara("madagascar");
    ASSERT_TRUE(island);
    EXPECT_EQ(island->getSummonType(), SUMMON_LV2);
    ASSERT_EQ(island->getNakamaCharaList().size(), 4u);
    for (const auto& ally : island->getNakamaCharaList()) {
        SCOPED_TRACE(ally->getCharaId());
        EXPECT_EQ(ally->getSummonType(), SUMMON_LV1);
        EXPECT_FLOAT_EQ(ally->getTimerSummons()->getLimitTimer(), 30.0f);
    }
    // On their own they keep their catalogue level.
    EXPECT_EQ(factory().createChara("madahoshigame")->getSummonType(), SUMMON_LV2);
}

TEST(CharaCatalogue, UnknownIdsYieldNone) {
    for (const char* id : {"chara_kuma", "madani_diff", "MALION", "", "malion ", "madani_dif-3"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(factory().createChara(id));
    }
}

// ---------------------------------------------------------------------------------------
// Levelled madani.

namespace {

enum MadaniSkill { Drain, Jump, Blood, Poison, BloodMissile };

struct ExpectedMadaniStamp {
    MadaniSkill skill;
    float charge;
};

struct ExpectedMadani {
    int level;
    const char* name;
    int stats[4];  // hp, atk, def, spd
    int money;
    std::vector<ExpectedMadaniStamp> stamps;
};

const ExpectedMadani kExpectedMadani[] = {
    {0, "マダニ", {10, 1, 1, 1}, 5, {{Drain, 1.0f}, {Jump, 2.0f}}},
    {1, "マダニLv1", {10, 1, 1, 1}, 5, {{Drain, 1.0f}, {Jump, 2.0f}}},
    {2, "マダニLv2", {15, 3, 3, 1}, 10, {{Drain, 1.0f}, {Jump, 2.0f}}},
    {3, "マダニLv3", {30, 5, 5, 1}, 20, {{Drain, 1.0f}, {Jump, 2.0f}}},
    {4, "マダニLv4", {50, 8, 10, 1}, 30, {{Drain, 1.0f}, {Jump, 2.0f}, {Blood, 3.0f}}},
    {5, "マダニLv5", {80, 12, 14, 1}, 35, {{Drain, 1.0f}, {Jump, 2.0f}, {Blood, 3.0f}}},
    {6, "マダニLv6", {100, 15, 13, 1}, 43, {{Drain, 1.0f}, {Jump, 2.0f}, {Blood, 3.0f}}},
    {7, "マダニLv7", {120, 17, 15, 1}, 50, {{Drain, 1.0f}, {Jump, 3.0f}, {Blood, 2.0f}, {Poison, 3.0f}}},
    {8, "マダニLv8", {160, 19, 24, 1}, 60, {{Drain, 1.0f}, {Jump, 3.0f}, {Blood, 2.0f}, {Poison, 3.0f}}},
    {9, "マダニLv9", {200, 27, 27, 1}, 80, {{Drain, 1.0f}, {Jump, 3.0f}, {Blood, 2.0f}, {Poison, 3.0f}}},
    {10,
     "禍々しいマダニ",
     {300, 40, 40, 1},
     300,
     {{Poison, 2.0f}, {Drain, 2.0f}, {Blood, 2.0f}, {BloodMissile, 3.0f}}},
};

const std::type_info& madaniStampType(MadaniSkill skill) {
    switch (skill) {
        case Drain: return typeid(RefStampMadaniDrain);
        case Jump: return typeid(RefStampMadaniJump);
        case Blood: return typeid(RefStampMadaniBlood);
        case Poison: return typeid(RefStampMadaniPoison);
        case BloodMissile: return typeid(RefStampMadaniBloodMissile);
    }
    return typeid(void);
}

struct MadaniStampLook {
    const char* name;
    const char* img;
};

MadaniStampLook madaniStampLook(MadaniSkill skill, int level) {
    switch (skill) {
        case Drain: return {"ブラッドドレイン", "chara_madani.png"};
        case Jump: return {"ピョィ！", "stamp_madani_jump.png"};
        case Blood: return {"ブラッド", "stamp_madani_blood.png"};
        case Poison: return {level == 10 ? "ポイズンドレイン" : " ポイズンドレイン", "chara_madani.png"};
        case BloodMissile: return {"ブラッドミサイル", "stamp_madani_blood.png"};
    }
    return {};
}

std::string madaniId(const std::string& level) { return std::string(kMadaniDiffPrefix) + level; }

}  // namespace

TEST(CharaCatalogue, LevelledMadaniFollowsItsLevelTable) {
    for (const ExpectedMadani& e : kExpectedMadani) {
        SCOPED_TRACE(e.level);
        const std::string id = madaniId(std::to_string(e.level));
        auto madani = factory().createChara(id);
        ASSERT_TRUE(madani);
        EXPECT_EQ(typeid(*madani), typeid(RefCharaMadani));
        EXPECT_EQ(madani->getCharaId(), id);
        EXPECT_EQ(madani->getName(), e.name);
        expectStatus(madani->getHp(), e.stats[0], "hp");
        expectStatus(madani->getAtk(), e.stats[1], "atk");
        expectStatus(madani->getDef(), e.stats[2], "def");
        expectStatus(madani->getSpd(), e.stats[3], "spd");
        ASSERT_NE(madani->getDrop(), nullptr);
        EXPECT_EQ(madani->getDrop()->getMoney(), e.money);
        EXPECT_EQ(madani->getDetailSummons(), "相手のHPを吸収する");
        EXPECT_TRUE(madani->getAutoStampList().empty());
        ASSERT_EQ(madani->getCmdStampList().size(), e.stamps.size());
        for (size_t i = 0; i < e.stamps.size(); ++i) {
            SCOPED_TRACE(i);
            const RefStamp& stamp = *madani->getCmdStampList()[i];
            const MadaniStampLook look = madaniStampLook(e.stamps[i].skill, e.level);
            EXPECT_EQ(typeid(stamp), madaniStampType(e.stamps[i].skill));
            EXPECT_EQ(stamp.getName(), look.name);
            EXPECT_EQ(stamp.getImgId(), look.img);
            EXPECT_FLOAT_EQ(stamp.getTimer()->getLimitTimer(), e.stamps[i].charge);
        }
        if (e.level < 10) {
            // Never offered to the bear.
            EXPECT_EQ(madani->getLimitKill(), -1);
            EXPECT_FLOAT_EQ(madani->getTimerSummons()->getLimitTimer(), 999999.0f);
            EXPECT_EQ(madani->getDetail(), "血を吸う小さい虫。");
            EXPECT_EQ(madani->getImgId(), "chara_madani_s.png");
        }
    }
}

TEST(CharaCatalogue, TenthMadaniJoinsAfterOneDefeat) {
    auto madani = factory().createChara(madaniId("10"));
    ASSERT_TRUE(madani);
    EXPECT_EQ(madani->getLimitKill(), 1);
    EXPECT_EQ(madani->getSummonType(), SUMMON_LV3);
    EXPECT_FLOAT_EQ(madani->getTimerSummons()->getLimitTimer(), 90.0f);
    EXPECT_EQ(madani->getImgId(), "chara_madani_maga.png");
    EXPECT_FALSE(madani->getDetail().empty());
    EXPECT_NE(madani->getDetail(), "血を吸う小さい虫。");
    EXPECT_FALSE(madani->getCmdStampList()[0]->getDetail().empty());  // its poison drain is described
    // A levelled drain keeps its one-line text.
    EXPECT_EQ(madani->getCmdStampList()[1]->getDetail(), "相手のHPを吸収する");
}

TEST(CharaCatalogue, MadaniLevelIsReadBetweenTheFirstTwoDashes) {
    struct Case {
        const char* suffix;
        const char* name;
        size_t stamps;
    };
    const Case cases[] = {
        {"7-extra", "マダニLv7", 4}, {"", "マダニ", 2},   {"abc", "マダニ", 2}, {"-5", "マダニ", 2},
        {"3abc", "マダニLv3", 2},    {"11", "マダニ", 0}, {"999", "マダニ", 0}, {"99999999999", "マダニ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const std::string id = madaniId(c.suffix);
        auto madani = factory().createChara(id);
        ASSERT_TRUE(madani);
        EXPECT_EQ(madani->getCharaId(), id);
        EXPECT_EQ(madani->getName(), c.name);
        EXPECT_EQ(madani->getCmdStampList().size(), c.stamps);
    }
    // Above ten it is the plain base record and never chooses a stamp.
    auto beyond = factory().createChara(madaniId("11"));
    EXPECT_EQ(beyond->getHp()->getMax(), 10);
    EXPECT_EQ(beyond->getDrop()->getMoney(), 5);
    EXPECT_FALSE(beyond->think(nullptr, nullptr, 0.016f));
    EXPECT_FALSE(beyond->thinkWithNakama(nullptr, nullptr, 0.016f));
}

// ---------------------------------------------------------------------------------------
// The upgraded lion.

namespace {

// The lion reads the opening's clear flag through the game manager, with the real missions.
class UpgradedLion : public testing::Test {
protected:
    void SetUp() override {
        mission_ = MissionFactory::getInstance()->createMission("mission01");
        GameManager::getInstance()->setMissionList({mission_});
    }

    void clearStage(size_t index) {
        GameManager::getInstance()->setStageClear(*mission_, *mission_->getStageList().at(index), true);
    }

    RefPtr<RefMission> mission_;
};

}  // namespace

TEST_F(UpgradedLion, TougherAndHealingOnlyOnceTheOpeningIsCleared) {
    auto before = factory().createChara("malion");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->getHp()->getMax(), 30);
    EXPECT_EQ(before->getCmdStampList().size(), 3u);

    clearStage(0);  // the first stage alone is not enough
    EXPECT_EQ(factory().createChara("malion")->getCmdStampList().size(), 3u);

    clearStage(1);
    auto after = factory().createChara("malion");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getHp()->getMax(), 50);
    EXPECT_EQ(after->getHp()->getValue(), 50);
    ASSERT_EQ(after->getCmdStampList().size(), 4u);
    const RefStamp& cure = *after->getCmdStampList()[3];
    EXPECT_EQ(typeid(cure), typeid(RefStampLionCure));
    EXPECT_EQ(cure.getName(), "");
    EXPECT_EQ(cure.getImgId(), "stamp_lion_premium.png");
    EXPECT_FLOAT_EQ(cure.getTimer()->getLimitTimer(), 3.0f);
    // Its first three stamps and its auto stamp are the same as before.
    EXPECT_EQ(after->getCmdStampList()[2]->getStampId(), "jump");
    ASSERT_EQ(after->getAutoStampList().size(), 1u);
    EXPECT_EQ(typeid(*after->getAutoStampList()[0]), typeid(RefStampLionSea));
    // Nothing else about the lion changes.
    EXPECT_EQ(after->getAtk()->getMax(), 5);
    EXPECT_EQ(before->getHp()->getMax(), 30);
}
