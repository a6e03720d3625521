/*
 * Builds characters, stamps and gachas from constant tables, looked up by id or kind. createChara
 * scans the character table, and buildChara turns the row into an object, creating its allies
 * through createChara again and adding the stamp rows with the same character id. An unmatched id
 * with the levelled madani prefix goes to createMadaniDiff, which fills in base values and then
 * overlays a row picked by level. Unknown character and stamp ids yield an empty pointer, whereas
 * createGacha returns a blank gacha. Row order matters: a character's first command stamp is what
 * it plays as an ally.
 */
#include "game/data/StampFactory.h"

#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <iterator>

#include "engine/base/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/data/RefCharaKind.h"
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

namespace bb {

namespace {

using StampMaker = RefPtr<RefStamp> (*)();
using CharaMaker = RefPtr<RefChara> (*)();

// Gives all character classes one function type for the table: each T::create returns its own
// RefPtr<T>, so its address would not fit CharaMaker.
template <class T>
RefPtr<RefChara> makeChara() {
    return T::create();
}

// ---------------------------------------------------------------------------------------
// The bear's stamps, in matching order.

struct BearStampRow {
    // Compared with the requested id in createStamp, which also stores that id in the stamp.
    const char* id;
    StampMaker make;
    const char* name;
    const char* img;
    StampRank rank;
    int32_t money;
    float charge;
    const char* detail;
};

// clang-format off
const BearStampRow kBearStampTable[] = {
    {kStampKumaPunch, makeStamp<RefStampBearPunch>, "こいつめっ！", "02.png", STAMP_RANK_NORMAL, 100, 3.0f, "ぴょんと跳ねてから\n体当たり。\n基本のきほん。"},
    {kStampKumaKee, makeStamp<RefStampBearJump>, "けぇええええ", "stamp_kuma_kee.png", STAMP_RANK_NORMAL, 100, 1.0f, "奇声をあげて\n高くジャンプ。\n体当たりをかわす。"},
    {kStampKumaSha, makeStamp<RefStampBearSha>, "シャッ", "stamp_kuma_sha.png", STAMP_RANK_NORMAL, 120, 3.5f, "舌をのばして攻撃。\nたまに\n自分の舌をかむ。"},
    {kStampKumaGuard, makeStamp<RefStampBearGuard>, "ガード", "stamp_kuma_def.png", STAMP_RANK_NORMAL, 80, 2.5f, "シールドを張って\nダメージを半分にする。"},
    {kStampKumaHiraniHirani, makeStamp<RefStampBearHiraniHirani>, "ひらにひらに", "stamp_kuma_hiranihirani.png", STAMP_RANK_NORMAL, 90, 3.0f, "ひたすら謝って\n相手の攻撃力を下げる。\nプライドは捨てた。"},
    {kStampKumaMagokoro, makeStamp<RefStampBearMagokoro>, "まごころ", "stamp_kuma_magokoro.png", STAMP_RANK_MAMA_RARE, 150, 3.5f, "まごころをこめて\nHPを回復する。\n防御力が高いほど効く。"},
    {kStampKumaShikuzan, makeStamp<RefStampBearSinkuzan>, "真空クマ斬り", "stamp_kuma_sonic.png", STAMP_RANK_MAJI_RARE, 350, 5.0f, "空から\n三発の真空波を\nはなつ。"},
    {kStampKumaTetsuzanko, makeStamp<RefStampBearTetsuzanko>, "クマ式テツザンコウ", "11.png", STAMP_RANK_MAJI_RARE, 300, 6.0f, "背中から\nぶつかる体当たり。\n拳法の心得あり。"},
    {kStampKumaManta, makeStamp<RefStampBearManta>, "クマンタ", "v2_11.png", STAMP_RANK_MAMA_RARE, 180, 3.0f, "マンタのように\n空へ逃げる。\nしばらく降りてこない。"},
    {kStampKumaStamp, makeStamp<RefStampBearStamp>, "スタンプクマさん", "stamp_kuma_stamp.png", STAMP_RANK_MAMA_RARE, 220, 4.0f, "空高くから\n相手を\nふみつける。"},
    {kStampKumaRolling, makeStamp<RefStampBearRolling>, "ローリングま", "23.png", STAMP_RANK_MAMA_RARE, 200, 4.0f, "ころころ回って\n四角をえがく。\n目は回らない。"},
    {kStampKumaShockWave, makeStamp<RefStampBearShockWave>, "ショックウェーブ", "27.png", STAMP_RANK_MAJI_RARE, 450, 4.0f, "空中で回転して着地。\n地をはう衝撃波を\nはなつ。"},
    {kStampKumaCoffee, makeStamp<RefStampBearCoffee>, "エグゼグティブcoffee", "stamp_coffee_break.png", STAMP_RANK_MAJI_RARE, 250, 3.5f, "至高の一杯で\nひと息つく。\nたまに攻撃力アップ。"},
    {kStampKumaSalmonMissile, makeStamp<RefStampBearSalmonMissile>, "サーモンミサイル", "stamp_kuma_missile.png", STAMP_RANK_MAMA_RARE, 200, 2.5f, "とれたての鮭を\n空に向けて\n発射する。"},
    {kStampKumaFire, makeStamp<RefStampBearFire>, "森のファイアーダンス", "stamp_kuma_fire.png", STAMP_RANK_MAJI_RARE, 500, 5.0f, "燃えながら\n回転して突進する。\nあちちっ。"},
    {kStampKumaShower, makeStamp<RefStampBearShower>, "森のシャワータイム", "stamp_kuma_shower.png", STAMP_RANK_MAMA_RARE, 200, 4.0f, "熱いシャワーで\nさっぱり回復。\n毒も洗い流す。"},
};
// clang-format on

// ---------------------------------------------------------------------------------------
// The Ma's own stamps, per character in the order they are added. Rank and price stay 0.

enum class StampKind { Cmd, Auto };

// One stamp of a Ma. Rows that share a charaId are added in table order, so the first kCmd row of
// a character is the one it plays when summoned. For malion that is the beam, with a charge of 5.
struct MaStampRow {
    // Left empty in the madani skill table, where rows are found by position.
    const char* charaId;
    StampKind kind;
    StampMaker make;
    const char* name;
    const char* img;
    // Becomes the limit of the stamp's timer; think only plays the stamp once that timer is full.
    float charge;
    // Rows may end after charge; the stamp then gets an empty text and an empty stamp id.
    const char* detail = "";
    // What getStampById searches for. In kMaStampTable only two malion rows set it, beam and jump.
    const char* stampId = "";
};

constexpr StampKind kCmd = StampKind::Cmd;
constexpr StampKind kAuto = StampKind::Auto;

// What a levelled madani's drain says, and what it does as an ally.
constexpr char kDrainDetail[] = "相手のHPを吸収する";

// clang-format off
const MaStampRow kMaStampTable[] = {
    {"malion", kCmd, makeStamp<RefStampLionBeam>, "オェー", "stamp_lion_output.png", 5.0f, "飲みすぎた夜の\nキラキラを\n相手にまきちらす。", "beam"},
    {"malion", kCmd, makeStamp<RefStampLionRocket>, "もう一軒行こう", "stamp_lion_mouiken.png", 3.0f},
    {"malion", kCmd, makeStamp<RefStampBearManta>, "", "stamp_lion_toberu.png", 4.0f, "", "jump"},
    {"malion", kAuto, makeStamp<RefStampLionSea>, "まーまーまーまー", "stamp_lion_mouiken.png", 1.0f},
    {"madani", kCmd, makeStamp<RefStampMadaniDrain>, "ブラッドドレイン", "chara_madani.png", 1.0f, "相手にくっついて\nHPを吸収する。\nなかなか離れない。"},
    {"madani", kCmd, makeStamp<RefStampMadaniJump>, "ピョィ！", "stamp_madani_jump.png", 2.0f},
    {"mappo", kCmd, makeStamp<RefStampMappoAttack>, "とりしまり", "chara_mappo.png", 5.0f},
    {"madmappo", kCmd, makeStamp<RefStampMadMappoAttack>, "とりしまり", "stamp_madmappo.png", 3.0f},
    {"matagi", kCmd, makeStamp<RefStampMatagiMurataGun>, "村田銃", "stamp_matagi.png", 0.1f},
    {"magamo", kCmd, makeStamp<RefStampMagamoNegiMissile>, "ネギミサイル", "stamp_magamo_negi.png", 5.0f, "背負ったネギを\n全力で投げる。\n鍋には入れない。"},
    {"magamo", kCmd, makeStamp<RefStampMagamoAttack>, "急降下", "chara_magamo.png", 3.0f},
    {"mash", kCmd, makeStamp<RefStampMagicMashroomAttack>, "くるくる", "chara_mashroom.png", 3.0f, "くるくる回りながら\n体当たりする。\n本人も目が回る。"},
    {"mash", kCmd, makeStamp<RefStampMadaniJump>, "ピョィ！", "chara_mashroom.png", 5.0f},
    {"magicmash", kCmd, makeStamp<RefStampMagicMashroomDream>, "トリップしようよ！", "stamp_magicmash_sleep.png", 4.0f, "さわると眠くなる\nあやしい胞子。\n夢の世界へご案内。"},
    {"magicmash", kCmd, makeStamp<RefStampMagicMashroomAttack>, "くるくる", "chara_mash.png", 2.0f},
    {"mandrake", kCmd, makeStamp<RefStampMandrakeScream>, "絶叫スクリーム", "chara_mandrake.png", 1.0f, "耳をふさいでも\n聞こえてくる叫び。\nよけられない。"},
    {"marimo", kCmd, makeStamp<RefStampMarimoCure>, "ちょっと光合成してくる", "stamp_marimo_cure.png", 3.0f, "日なたで\nひと休み。\nHPが回復する。"},
    {"marimo", kCmd, makeStamp<RefStampBearTetsuzanko>, "", "stamp_marimo_shu.png", 3.0f},
    {"marimo", kCmd, makeStamp<RefStampMarimoAttack>, "ゴロゴロしたい", "stamp_marimo_gorogoro.png", 3.0f},
    {"marimo", kCmd, makeStamp<RefStampMarimoGuard>, "成長したよ！", "stamp_marimo_gattai.png", 4.0f},
    {"marimo", kAuto, makeStamp<RefStampMarimoAkanco>, "壁紙チェンジ！", "chara_marimo.png", 2.0f},
    {"madahoshigame", kCmd, makeStamp<RefStampMadagascarHoshiGameGuard>, "タートルボディアップ", "chara_madahoshigame.png", 99.0f, "甲羅にこもって\n防御力アップ。\n出てくるのはあとで。"},
    {"madahoshigame", kCmd, makeStamp<RefStampBearGuard>, "ガード", "chara_madahoshigame.png", 2.0f, "甲羅でがっちり\nシールドを張る。"},
    {"madahoshigame", kCmd, makeStamp<RefStampMadagascarHoshiGamePress>, "プレス", "chara_madahoshigame.png", 2.0f},
    {"madalizard", kCmd, makeStamp<RefStampMadagascarLizardMagan>, "封印されし邪気眼", "chara_madamitume.png", 3.0f, "右目の封印をとく。\n見つめられると\nスタンプが封印される。"},
    {"madalizard", kCmd, makeStamp<RefStampMadagascarLizard3Way>, "プレス", "chara_madamitume.png", 3.0f},
    {"madalizard", kCmd, makeStamp<RefStampMadagascarLizardAttack>, "攻撃", "chara_madamitume.png", 2.0f},
    {"madalizard", kCmd, makeStamp<RefStampMadagascarLizardJump>, "ジャンプ", "chara_madamitume.png", 4.0f},
    {"madamenfukurou", kCmd, makeStamp<RefStampMadagascarMenhukurouFall>, "急降下", "chara_madamenfukurou.png", 2.0f, "夜空から\n音もなく\n急降下する。"},
    {"madazaru", kCmd, makeStamp<RefStampMadazaruCure>, "花の蜜", "chara_madazaru.png", 1.0f, "甘い花の蜜で\nHPを回復する。"},
    {"madagascar", kCmd, makeStamp<RefStampMadagascarTyphoon>, "巨大サイクロン", "stamp_madagascar_typhoon.png", 10.0f, "島の天気は\n変わりやすい。\n巨大サイクロンが居すわる。"},
    {"madagascar", kCmd, makeStamp<RefStampMadagascarTyphoonAttack>, "サイクロン", "stamp_madagascar_typhoon_attack.png", 7.0f, "小さなサイクロンが\nフィールドを\n駆けぬける。"},
    {"madagascar", kAuto, makeStamp<RefStampMadagascarWorld>, "壁紙チェンジ！", "chara_madagascar.png", 2.0f},
    {"mamushigusa", kCmd, makeStamp<RefStampMamushigusaSeed>, "種子マシンガン", "chara_mamushigusa.png", 3.0f, "種を\nマシンガンのように\n撃ちまくる。"},
    {"mamushi", kCmd, makeStamp<RefStampMamushiPoison>, "ポイズンバイト", "chara_mamushi.png", 3.0f, "飛びかかって\nかみつく。\nたいてい毒がまわる。"},
    {"mamushi", kCmd, makeStamp<RefStampMadaniJump>, "ジャンプ", "chara_mamushi.png", 2.0f},
    {"matatabi", kCmd, makeStamp<RefStampMatatabiAttack>, "Relax or Aggressive", "chara_matatabi.png", 3.0f, "ふしぎな香りを\nはなつ。\n元気になるか眠るかは運しだい。"},
    {"mantikan", kCmd, makeStamp<RefStampMantikanKick>, "短足猫おろしキック", "chara_mantikan.png", 1.0f, "短い足で\n上から\nふみつけるキック。"},
    {"mayoerutamashi", kCmd, makeStamp<RefStampMayoerutamashiAttack>, "お彼岸ウォーキング", "chara_mayoerutamashi.png", 2.0f, "あてもなく\nさまよい歩く。\nぶつかると痛い。"},
    {"manjusaka", kCmd, makeStamp<RefStampManjusakaLaser>, "お彼岸ファンネル", "stamp_mamushigusa_funnel.png", 5.0f, "花びらから\n四本のレーザーを\n撃ちだす。"},
    {"manjusaka", kCmd, makeStamp<RefStampManjusakaPoison>, "極楽アルカロイド", "stamp_mamushigusa_poison.png", 4.0f},
    {"manjusaka", kCmd, makeStamp<RefStampManjusakaSoul>, "瞑想サクリファイス", "stamp_mamushigusa_sacrifice.png", 8.0f},
    {"manjusaka", kCmd, makeStamp<RefStampManjusakaTimer>, "涅槃クロックアップ", "stamp_mamushigusa_clock.png", 4.0f},
    {"manjusaka", kAuto, makeStamp<RefStampManjusakaChange>, "壁紙チェンジ！", "chara_manjusage_after.png", 2.0f},
    {"maskingtape", kCmd, makeStamp<RefStampMaskingTapeBind>, "バインドテーピング", "chara_maskingtape.png", 2.0f, "テープを貼りつけて\nスタンプを\n封印する。"},
    {"maskingtape", kCmd, makeStamp<RefStampMaskingTapeRolling>, "くるくる！", "chara_maskingtape.png", 2.0f},
    {"mannenhitsu", kCmd, makeStamp<RefStampMannenhitsuAttack>, "ペン先ニードル", "chara_mannenhitsu.png", 2.0f, "ペン先で\n三回つつく。\nインクがはねる。"},
    {"mars", kCmd, makeStamp<RefStampMarsMeteo>, "マーズメテオ", "chara_mars.png", 2.0f, "赤い星から\n隕石を\n降らせる。"},
    {"mars", kCmd, makeStamp<RefStampMarsFireAttack>, "マーズアタック", "chara_mars.png", 7.0f},
    {"malachitegreen", kCmd, makeStamp<RefStampMalachitegreenBrust>, "マラカイトブラスト", "chara_malachitegreen.png", 2.5f, "緑の光を\n撃ちだす。\nついでに自分の毒も消す。"},
    {"marigold", kCmd, makeStamp<RefStampMarigoldBrust>, "マリーブラスト", "chara_marigold.png", 2.0f, "花の光を撃ちだす。\nときどき\n防御力を下げる。"},
    {"magenta", kCmd, makeStamp<RefStampMagentaBrust>, "マゼンタブラスト", "chara_magenta.png", 1.5f, "赤むらさきの光を\n撃ちだす。\nときどきHPを吸収する。"},
    {"marcchagall", kCmd, makeStamp<RefStampMarcchagallMoon>, "Moon", "stamp_marc_moon.png", 4.0f, "夜空の月が\nまわりで\nはじける。"},
    {"marcchagall", kCmd, makeStamp<RefStampMarcchagallDream>, "Sleep", "stamp_marc_sleep.png", 4.0f},
    {"marcchagall", kCmd, makeStamp<RefStampMarcchagallLove>, "Love", "stamp_marc_love.png", 8.0f},
    {"marcchagall", kCmd, makeStamp<RefStampMarcchagallSheep>, "Sheep", "stamp_marcchagall_sheep.png", 8.0f},
    {"marcchagall", kAuto, makeStamp<RefStampMarcchagallChange>, "壁紙チェンジ！", "chara_marcchagall.png", 0.1f},
};
// clang-format on

RefPtr<RefStamp> buildMaStamp(const MaStampRow& row) {
    auto stamp = row.make();
    // An empty pointer is passed on as it is: addCmdStamp and addAutoStamp ignore it.
    if (!stamp) return {};
    stamp->setName(row.name);
    stamp->setDetail(row.detail);
    stamp->setImgId(row.img);
    stamp->setStampId(row.stampId);
    stamp->getTimer()->setLimitTimer(row.charge);
    return stamp;
}

// The kind decides which list gets the stamp. think and getStampById look at command stamps only,
// so a stamp filed as kAuto is never picked by them.
void addMaStamp(RefChara& chara, const MaStampRow& row) {
    auto stamp = buildMaStamp(row);
    if (row.kind == kCmd) {
        chara.addCmdStamp(std::move(stamp));
    } else {
        chara.addAutoStamp(std::move(stamp));
    }
}

// ---------------------------------------------------------------------------------------
// The characters, in matching order.

struct Stats {
    // The tables fill these by position: {30, 5, 5, 2, 0} gives malion hp 30, atk 5, def 5 and spd
    // 2.
    int32_t hp, atk, def, spd, ma;
};

// Differs from a payout of 0, which would still create a RefDrop; with -1 getDrop returns null.
constexpr int32_t kNoDrop = -1;

// One character as data. The two function pointers cover what plain values cannot say: make picks
// the class, and finish patches the built object.
struct CharaRow {
    // Matched whole against the requested id, so mash and magicmash do not collide.
    const char* id;
    CharaMaker make;
    const char* name;
    const char* img;
    Stats stats;
    int32_t dropMoney;  // kNoDrop: pays nothing
    SummonType summon;
    // -1 marks a character that never joins the bear, such as mappo.
    int32_t limitKill;
    float baseScale;
    // Ids, not objects: allies are created anew for each character, so two matatabi each get their
    // own mantikan. The list does not own its elements; they live as long as the constant table
    // does, so a row must not be assembled from a temporary list and kept.
    std::initializer_list<const char*> allies;
    const char* detail;
    void (*finish)(RefChara&) = nullptr;  // the few characters that need more than a row
};

// Madagascar lends out its residents cheaply, whatever their own entries say.
void summonAlliesAtLevelOne(RefChara& chara) {
    // Replaces the costs set when the allies were built: madahoshigame goes from 60 to 30.
    for (const auto& ally : chara.getNakamaCharaList()) ally->setupSummonType(SUMMON_LV1);
}

// Declared here because the table stores its address, while the body needs kLionCureRow further
// down.
void upgradeLion(RefChara& chara);

// One row per character, in the columns of CharaRow.
// clang-format off
const CharaRow kCharaTable[] = {
    {"malion", makeChara<RefCharaLion>, "マーライオン", "chara_malion.png", {30, 5, 5, 2, 0}, 50, SUMMON_LV2, 3, 0.7f, {}, "飲み会帰りの\n南国の守り神。\nいつも何か吐いている。", upgradeLion},
    {"madani", makeChara<RefCharaMadani>, "マダニ", "chara_madani_s.png", {10, 1, 1, 1, 0}, 5, SUMMON_LV1, 3, 0.5f, {}, "草むらにひそむ\n小さな吸血鬼。\nしつこさだけは一人前。"},
    {"mappo", makeChara<RefCharaMappo>, "マッポ", "chara_mappo.png", {1, 1, 1, 1, 0}, kNoDrop, SUMMON_LV3, -1, 0.5f, {}, ""},
    {"madmappo", makeChara<RefCharaMadMappo>, "マッドマッポ", "chara_madmappo.png", {100, 999, 50, 10, 0}, kNoDrop, SUMMON_LV3, -1, 0.5f, {}, ""},
    {"matagi", makeChara<RefCharaMatagi>, "マタギ", "chara_matagi.png", {999, 999, 999, 999, 0}, kNoDrop, SUMMON_LV3, -1, 0.5f, {}, ""},
    {"magamo", makeChara<RefCharaMagamo>, "マガモ", "chara_magamo.png", {25, 3, 3, 1, 0}, 10, SUMMON_LV1, 4, 0.5f, {}, "ネギを背負って\nやってくる。\n鍋の用意はまだ早い。"},
    {"mash", makeChara<RefCharaMagicMashroom>, "マッシュルーム", "chara_mashroom.png", {40, 3, 3, 1, 0}, 17, SUMMON_LV1, 5, 0.5f, {}, "森の日かげで育った\nまじめなキノコ。\n回るのが得意。"},
    {"magicmash", makeChara<RefCharaMagicMashroom>, "マジックマッシュルーム", "chara_mash.png", {60, 2, 3, 1, 0}, 22, SUMMON_LV2, 8, 0.5f, {}, "見ているだけで\nふわふわしてくる\nあやしいキノコ。"},
    {"mandrake", makeChara<RefCharaMandrake>, "マンドレイク", "chara_mandrake.png", {50, 10, 1, 1, 0}, 20, SUMMON_LV2, 9, 0.5f, {}, "引き抜くと叫ぶ植物。\n耳せんは必須。\n本人もうるさいと思っている。"},
    {"marimo", makeChara<RefCharaMarimo>, "まりも", "chara_marimo.png", {200, 5, 5, 2, 0}, 80, SUMMON_LV2, 5, 0.5f, {}, "湖からやってきた\n丸いヤツ。\nたいてい光合成でなんとかする。"},
    {"madahoshigame", makeChara<RefCharaMadagascarHoshiGame>, "マダガスカルホシガメ", "chara_madahoshigame.png", {90, 6, 8, 1, 0}, 32, SUMMON_LV2, 8, 0.5f, {}, "甲羅の星模様が自慢の\nのんびり屋。\n守りはかたい。"},
    {"madalizard", makeChara<RefCharaMadagascarLizard>, "マダガスカルセイルフィンリザード", "chara_madamitume.png", {70, 9, 4, 4, 0}, 36, SUMMON_LV2, 9, 0.5f, {}, "背びれが自慢のトカゲ。\n右目に何かを\n封印しているらしい。"},
    {"madamenfukurou", makeChara<RefCharaMadagascarMenfukurou>, "マダガスカルメンフクロウ", "chara_madamenfukurou.png", {100, 7, 7, 1, 0}, 35, SUMMON_LV2, 10, 0.5f, {}, "ハート形の顔をした\n夜の狩人。\n見た目よりこわい。"},
    {"madazaru", makeChara<RefCharaMadagascarMenfukurou>, "マングースキツネザル", "chara_madazaru.png", {80, 7, 7, 1, 0}, 30, SUMMON_LV1, 9, 0.5f, {}, "花の蜜が大好きなサル。\n甘いものは\n別腹らしい。"},
    {"madagascar", makeChara<RefCharaMadagascarIsrand>, "マダガスカル島(模型)", "chara_madagascar.png", {200, 9, 12, 1, 20}, 100, SUMMON_LV2, 10, 0.7f, {"madahoshigame", "madamenfukurou", "madalizard", "madazaru"}, "なぜか動きだした\n島の模型。\n住民を紹介したがる。", summonAlliesAtLevelOne},
    {"mamushigusa", makeChara<RefCharaMamushigusa>, "マムシグサ", "chara_mamushigusa.png", {100, 12, 12, 1, 0}, 40, SUMMON_LV1, 11, 0.5f, {"mamushi"}, "ヘビのような\n模様の草。\n種を飛ばしてくる。"},
    {"mamushi", makeChara<RefCharaMamushi>, "マムシ", "chara_mamushi.png", {120, 15, 9, 2, 0}, 36, SUMMON_LV1, 10, 0.5f, {}, "草むらにひそむ毒ヘビ。\nかまれると\nとても痛い。"},
    {"matatabi", makeChara<RefCharaMatatabi>, "マタタビ", "chara_matatabi.png", {90, 13, 13, 2, 0}, 42, SUMMON_LV2, 9, 0.5f, {"mantikan"}, "猫をとりこにする\nふしぎな木の実。\n近くに猫がいる。"},
    {"mantikan", makeChara<RefCharaMantican>, "マンチカン", "chara_mantikan.png", {140, 15, 15, 2, 0}, 45, SUMMON_LV2, 10, 0.5f, {}, "足の短い猫。\n短い足で\n全力でキックする。"},
    {"mayoerutamashi", makeChara<RefCharaMayoerutamashi>, "迷える魂", "chara_mayoerutamashi.png", {140, 17, 10, 2, 0}, 44, SUMMON_LV2, 9, 0.5f, {}, "お彼岸に\n帰り道を見失った魂。\nふらふらさまよう。"},
    {"manjusaka", makeChara<RefCharaManjusaka>, "曼珠沙華", "chara_manjusage_after.png", {150, 20, 20, 3, 0}, 150, SUMMON_LV3, 10, 0.5f, {"mayoerutamashi"}, "あの世とこの世の\n境に咲く花。\n迷える魂を導いている。"},
    {"maskingtape", makeChara<RefCharaMaskingTape>, "マスキングテープ", "chara_maskingtape.png", {100, 15, 10, 3, 0}, 45, SUMMON_LV1, 9, 0.5f, {}, "何にでも貼れる\n便利なテープ。\nスタンプにも貼る。"},
    {"mannenhitsu", makeChara<RefCharaMannenhitsu>, "万年筆", "chara_mannenhitsu.png", {90, 22, 5, 3, 0}, 49, SUMMON_LV2, 12, 0.5f, {}, "書き味にこだわる\n高級な万年筆。\nペン先はするどい。"},
    {"mars", makeChara<RefCharaMannenhitsu>, "マルス", "chara_mars.png", {150, 20, 20, 3, 20}, 80, SUMMON_LV2, 15, 0.5f, {"mannenhitsu"}, "燃える赤い星の戦士。\n万年筆を\n相棒にしている。"},
    {"malachitegreen", makeChara<RefCharaMalachitegreen>, "マラカイトグリーン", "chara_malachitegreen.png", {100, 17, 17, 2, 15}, 50, SUMMON_LV1, 8, 0.5f, {"maskingtape"}, "金魚の薬にもなる\n緑の色。\n毒にはめっぽう強い。"},
    {"marigold", makeChara<RefCharaMarigold>, "マリーゴールド", "chara_marigold.png", {120, 19, 18, 2, 17}, 55, SUMMON_LV2, 9, 0.5f, {"matatabi"}, "花壇でおなじみの\nオレンジの花。\n虫よけにもなる。"},
    {"magenta", makeChara<RefCharaMagenta>, "マゼンタ", "chara_magenta.png", {120, 20, 20, 2, 0}, 58, SUMMON_LV2, 10, 0.5f, {}, "色の三原色の\nひとり。\nあざやかな赤むらさき。"},
    {"marcchagall", makeChara<RefCharaMarcchagall>, "マルクシャガール", "chara_marcchagall.png", {300, 30, 30, 2, 20}, 200, SUMMON_LV3, 10, 0.7f, {"magenta", "marigold", "malachitegreen"}, "夢と愛をえがく\n画家の魂。\n色たちをしたがえている。"},
};
// clang-format on

void setStats(RefChara& chara, const Stats& stats) {
    // create sets the maximum and the current value to the same number, so a character built with
    // hp 30 starts at 30 of 30. Each call swaps in a new object, so status pointers taken before
    // no longer belong to this character.
    chara.setHp(RefStatus::create(stats.hp));
    chara.setAtk(RefStatus::create(stats.atk));
    chara.setDef(RefStatus::create(stats.def));
    chara.setSpd(RefStatus::create(stats.spd));
    chara.setMa(RefStatus::create(stats.ma));
}

// Works through a row in a fixed order: texts, statuses, drop, allies, summon cost, stamps, and
// last the finish hook, which relies on these being in place. The character id is not set yet
// here; createChara does that after the return, so a hook cannot read it.
RefPtr<RefChara> buildChara(StampFactory& factory, const CharaRow& row) {
    auto chara = row.make();
    if (!chara) return {};
    chara->setName(row.name);
    chara->setDetail(row.detail);
    chara->setImgId(row.img);
    setStats(*chara, row.stats);
    // Skipped for kNoDrop, which leaves the drop pointer null instead of storing -1 as money.
    if (row.dropMoney != kNoDrop) chara->setDrop(RefDrop::create(row.dropMoney));
    for (const char* allyId : row.allies) {
        // Going through createChara gives the ally its own id, stamps and allies: marcchagall
        // brings marigold, which brings matatabi, which brings mantikan. The table must not let a
        // character reach itself this way, or the recursion would not end. An id that cannot be
        // created is left out.
        if (auto ally = factory.createChara(allyId)) chara->getNakamaCharaList().push_back(std::move(ally));
    }
    chara->setupSummonType(row.summon);
    chara->setLimitKill(row.limitKill);
    chara->setBaseScale(row.baseScale);
    for (const MaStampRow& stampRow : kMaStampTable) {
        // string_view compares the characters; comparing the two const char* values would compare
        // addresses. The whole table is scanned, so a character's rows need not be adjacent.
        if (std::string_view(stampRow.charaId) == row.id) addMaStamp(*chara, stampRow);
    }
    // Runs last so that its changes win: malion's hp of 30 can become 50, and madagascar's allies
    // are there to be repriced.
    if (row.finish) row.finish(*chara);
    return chara;
}

// ---------------------------------------------------------------------------------------
// Levelled madani.

enum class MadaniSkill { Drain, Jump, Blood, Poison, PoisonLv10, BloodMissile, Count };

// The levelled madani's skills, in the order of MadaniSkill. The charge comes from the level
// table; only maker, name, picture and text live here.
// clang-format off
const MaStampRow kMadaniSkillTable[] = {
    {"", kCmd, makeStamp<RefStampMadaniDrain>, "ブラッドドレイン", "chara_madani.png", 0.0f, kDrainDetail},
    {"", kCmd, makeStamp<RefStampMadaniJump>, "ピョィ！", "stamp_madani_jump.png", 0.0f},
    {"", kCmd, makeStamp<RefStampMadaniBlood>, "ブラッド", "stamp_madani_blood.png", 0.0f},
    {"", kCmd, makeStamp<RefStampMadaniPoison>, " ポイズンドレイン", "chara_madani.png", 0.0f},
    {"", kCmd, makeStamp<RefStampMadaniPoison>, "ポイズンドレイン", "chara_madani.png", 0.0f, "毒をたっぷりふくんだ\nドレイン。\nじわじわ効いてくる。"},
    {"", kCmd, makeStamp<RefStampMadaniBloodMissile>, "ブラッドミサイル", "stamp_madani_blood.png", 0.0f},
};
// clang-format on
static_assert(std::size(kMadaniSkillTable) == static_cast<size_t>(MadaniSkill::Count));

// The enum value is the row number. The static_assert above catches a missing or extra row but not
// two swapped ones, so the table and MadaniSkill must change together. Count itself has no row.
const MaStampRow& madaniStampRow(MadaniSkill skill) { return kMadaniSkillTable[static_cast<size_t>(skill)]; }

// A skill together with the charge it has at one level: Jump takes 2 at level 6 and 3 at level 7.
struct MadaniStamp {
    MadaniSkill skill;
    float charge;
};

// What one level changes on top of the base madani: name, statuses, money and stamps in order.
struct MadaniLevelRow {
    const char* name;
    Stats stats;
    int32_t money;
    std::initializer_list<MadaniStamp> stamps;
    void (*finish)(RefChara&) = nullptr;
};

// The tenth level is the one that can join the bear.
void makeMagamaga(RefChara& chara) {
    // Overrides the base values put in by createMadaniDiff, so it must run after them.
    chara.setDetail("マダニを倒し続けた\nその先に現れた\n禍々しい姿。");
    chara.setImgId("chara_madani_maga.png");
    // Swaps the base summon cost of 999999 for 90, equal to the default gauge limit, so a full
    // gauge just reaches it.
    chara.setupSummonType(SUMMON_LV3);
    chara.setLimitKill(1);
}

constexpr MadaniSkill kDrain = MadaniSkill::Drain;
constexpr MadaniSkill kJump = MadaniSkill::Jump;
constexpr MadaniSkill kBlood = MadaniSkill::Blood;
constexpr MadaniSkill kPoison = MadaniSkill::Poison;

// Index = level; levels below 1 use the first row, levels above 10 get none.
// clang-format off
const MadaniLevelRow kMadaniLevelTable[] = {
    {"マダニ", {10, 1, 1, 1, 0}, 5, {{kDrain, 1.0f}, {kJump, 2.0f}}},
    {"マダニLv1", {10, 1, 1, 1, 0}, 5, {{kDrain, 1.0f}, {kJump, 2.0f}}},
    {"マダニLv2", {15, 3, 3, 1, 0}, 10, {{kDrain, 1.0f}, {kJump, 2.0f}}},
    {"マダニLv3", {30, 5, 5, 1, 0}, 20, {{kDrain, 1.0f}, {kJump, 2.0f}}},
    {"マダニLv4", {50, 8, 10, 1, 0}, 30, {{kDrain, 1.0f}, {kJump, 2.0f}, {kBlood, 3.0f}}},
    {"マダニLv5", {80, 12, 14, 1, 0}, 35, {{kDrain, 1.0f}, {kJump, 2.0f}, {kBlood, 3.0f}}},
    {"マダニLv6", {100, 15, 13, 1, 0}, 43, {{kDrain, 1.0f}, {kJump, 2.0f}, {kBlood, 3.0f}}},
    {"マダニLv7", {120, 17, 15, 1, 0}, 50, {{kDrain, 1.0f}, {kJump, 3.0f}, {kBlood, 2.0f}, {kPoison, 3.0f}}},
    {"マダニLv8", {160, 19, 24, 1, 0}, 60, {{kDrain, 1.0f}, {kJump, 3.0f}, {kBlood, 2.0f}, {kPoison, 3.0f}}},
    {"マダニLv9", {200, 27, 27, 1, 0}, 80, {{kDrain, 1.0f}, {kJump, 3.0f}, {kBlood, 2.0f}, {kPoison, 3.0f}}},
    {"禍々しいマダニ", {300, 40, 40, 1, 0}, 300, {{MadaniSkill::PoisonLv10, 2.0f}, {kDrain, 2.0f}, {kBlood, 2.0f}, {MadaniSkill::BloodMissile, 3.0f}}, makeMagamaga},
};
// clang-format on

constexpr float kMadaniBaseSummonCost = 999999.0f;

// The text after the first '-' up to the next one; anything unreadable is level 0.
int madaniLevel(std::string_view id) {
    // Traced on "x-7-2": the dash is at 1, the rest is 7-2, and cutting at the next dash leaves 7.
    const size_t dash = id.find('-');
    if (dash == std::string_view::npos) return 0;
    std::string_view text = id.substr(dash + 1);
    // With no second dash find returns npos, and substr then keeps the whole text.
    text = text.substr(0, text.find('-'));
    int level = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), level);
    // from_chars stops at the first character that is no digit, so 7a still gives 7. An empty text
    // or a number too large for int reports an error and gives 0. A minus sign cannot get this far
    // because the text was cut there.
    return result.ec == std::errc() ? level : 0;
}

// ---------------------------------------------------------------------------------------
// Gachas and ranks.

struct GachaRow {
    // One gacha as data; the five numbers on the last line are tickets per stamp, in rank order
    // from normal to marvelous.
    StampGacha kind;
    const char* id;
    const char* name;
    int32_t cost;
    int32_t normal, mamaRare, majiRare, majiHanapaneeRare, marvelous;
};

// The normal gacha, for 300, gives a normal stamp 5 tickets and a mama rare stamp 3, and shuts out
// the other ranks with 0.
const GachaRow kGachaTable[] = {
    {GACHA_NORMAL, "gacha_normal", "ノーマルガチャ", 300, 5, 3, 0, 0, 0},
    {GACHA_MAMA, "gacha_mama", "まあまあガチャ", 700, 0, 3, 2, 1, 0},
    {GACHA_MARVELOUS, "gacha_Marvelous", "マーベラスガチャ", 1000, 0, 0, 2, 2, 1},
};

struct RankRow {
    StampRank rank;
    const char* text;
};

// The normal rank must stay first, because getRankString falls back to row 0.
const RankRow kRankTable[] = {
    {STAMP_RANK_NORMAL, "ノーマル"},      {STAMP_RANK_MAMA_RARE, "まあまあレア"},
    {STAMP_RANK_MAJI_RARE, "マジレア"},   {STAMP_RANK_MAJI_HANAPANEE_RARE, "マジハンパねぇレア"},
    {STAMP_RANK_MARVELOUS, "マーベラス"},
};

// ---------------------------------------------------------------------------------------
// The upgraded lion.

const MaStampRow kLionCureRow{"malion", kCmd, makeStamp<RefStampLionCure>, "", "stamp_lion_premium.png",
                              3.0f};

// Once the player is past the opening battles (the first mission's second stage) the lion
// comes back tougher and can heal.
void upgradeLion(RefChara& chara) {
    // Asked once, while the lion is being built: one created before the opening was cleared stays
    // as it is until it is created again.
    if (!GameManager::getInstance()->isClearOpening()) return;
    chara.setHp(RefStatus::create(50));
    // Appended after the three command stamps of the table, so the beam remains the first one, and
    // think now draws one of four. The row is kept out of kMaStampTable because buildChara would
    // give it to every malion.
    addMaStamp(chara, kLionCureRow);
}

}  // namespace

// The single instance is built on the first call, and the language guarantees that this happens
// once even with several threads.
StampFactory* StampFactory::getInstance() {
    static StampFactory instance;
    return &instance;
}

RefPtr<RefChara> StampFactory::createChara(const std::string& id) {
    RefPtr<RefChara> chara;
    for (const CharaRow& row : kCharaTable) {
        if (id == row.id) {
            chara = buildChara(*this, row);
            break;
        }
    }
    // Tested only when the table gave nothing, so a table row wins over the prefix.
    if (!chara && id.starts_with(kMadaniDiffPrefix)) chara = createMadaniDiff(id);
    if (!chara) return {};
    // Needed for table characters, whose id buildChara leaves unset; for a levelled madani it
    // repeats the same value.
    chara->setCharaId(id);
    return chara;
}

// Works in two layers. The base layer is complete except for stamps and is returned alone for
// levels above 10; the second layer, from the level table, overwrites name, statuses and money and
// adds stamps.
RefPtr<RefChara> StampFactory::createMadaniDiff(const std::string& id) {
    auto chara = RefCharaMadani::create();
    if (!chara) return {};
    chara->setCharaId(id);
    chara->setName("マダニ");
    chara->setDetail("血を吸う小さい虫。");
    chara->setDetailSummons(kDrainDetail);
    chara->setImgId("chara_madani_s.png");
    setStats(*chara, {10, 1, 1, 1, 0});
    // Must exist before the level row is applied, since setMoney is called on it without a check.
    chara->setDrop(RefDrop::create(5));
    // A cost far above the default gauge limit of 90; only level 10 replaces it. The stored summon
    // type keeps its default, as just the timer's limit changes.
    chara->getTimerSummons()->setLimitTimer(kMadaniBaseSummonCost);
    chara->setLimitKill(-1);

    const int level = madaniLevel(id);
    // Guards the table, whose last index is 10. The madani returned here has hp 10, a drop of 5
    // and no stamps, so think finds nothing to play.
    if (level > 10) return chara;
    // Row 0 has the same values as level 1 except for the name.
    const MadaniLevelRow& row = kMadaniLevelTable[level < 0 ? 0 : level];
    chara->setName(row.name);
    setStats(*chara, row.stats);
    chara->getDrop()->setMoney(row.money);
    for (const MadaniStamp& stamp : row.stamps) {
        auto built = buildMaStamp(madaniStampRow(stamp.skill));
        // Checked here because the next line uses the stamp before addCmdStamp could drop an empty
        // one.
        if (!built) continue;
        // The skill table holds a charge of 0, so the level's own number has to go in here: Drain
        // gets 1 at level 9 and 2 at level 10.
        built->getTimer()->setLimitTimer(stamp.charge);
        chara->addCmdStamp(std::move(built));
    }
    if (row.finish) row.finish(*chara);
    return chara;
}

// Makes the bear's stamps only; a Ma's stamps come with the character and cannot be asked for
// here.
RefPtr<RefStamp> StampFactory::createStamp(const std::string& id) {
    for (const BearStampRow& row : kBearStampTable) {
        if (id != row.id) continue;
        auto stamp = row.make();
        if (!stamp) return {};
        stamp->setup(row.name, row.detail, row.img, row.rank, row.money, row.charge);
        // Without the id, getStampById could not find the stamp again in a character's list.
        stamp->setStampId(id);
        return stamp;
    }
    return {};
}

std::string StampFactory::getRankString(const RefStamp* stamp) const {
    // A null stamp is looked up as rank 0, the same rank a Ma's stamps have.
    const int32_t rank = stamp ? stamp->getRank() : 0;
    for (const RankRow& row : kRankTable) {
        if (row.rank == rank) return tr(row.text);
    }
    // A rank with no row reads as normal.
    return tr(kRankTable[0].text);
}

RefPtr<RefGacha> StampFactory::createGacha(StampGacha kind) {
    auto gacha = RefGacha::create();
    gacha->setGacha(kind);
    for (const GachaRow& row : kGachaTable) {
        if (row.kind != kind) continue;
        gacha->setId(row.id);
        gacha->setName(row.name);
        gacha->setDetail(row.name);
        gacha->setCostMonety(row.cost);
        gacha->setStampRankNormal(row.normal);
        gacha->setStampRankMaMaRare(row.mamaRare);
        gacha->setStampRankMajiRare(row.majiRare);
        gacha->setStampRankMajiHanapaneeRare(row.majiHanapaneeRare);
        gacha->setStampRankMarvelous(row.marvelous);
        return gacha;
    }
    logWarn("createGacha: no gacha of kind %d", static_cast<int>(kind));
    // Not an empty pointer: the kind is set, id and texts are blank, price and tickets are 0.
    return gacha;
}

// Levelled madani ids are not listed, because their level is parsed from the id and they have no
// row here.
std::vector<std::string> StampFactory::charaIds() {
    std::vector<std::string> ids;
    for (const CharaRow& row : kCharaTable) ids.emplace_back(row.id);
    return ids;
}

// Lists the bear's stamps in table order; each id can be passed to createStamp.
std::vector<std::string> StampFactory::stampIds() {
    std::vector<std::string> ids;
    for (const BearStampRow& row : kBearStampTable) ids.emplace_back(row.id);
    return ids;
}

}  // namespace bb
