/*
 * Turns a fixed table of picture stories into fresh RefStory objects, looked up by id. The table
 * holds each story as an id, a title and an ordered list of scenes, all string literals.
 * createStory finds the row, then builds one RefScene per entry through createScene and hands the
 * finished list to the story. The table is constant and the methods keep nothing between calls, so
 * they can be called in any order, and two calls with the same id build separate objects.
 */
#include "game/data/StoryFactory.h"

#include <initializer_list>
#include <string_view>

namespace bb {
namespace {

// A scene of the catalogue. An empty text is a picture shown on its own.
struct SceneRow {
    // Rows are filled by position, in the order picture, text, music, sound, effect. A row that
    // needs a later field must spell out the ones before it: {"st_03_op_06.jpg", "", "",
    // "se_sonorail_explosion06.mp3"} has no text and no music but does have a sound.
    const char* img;
    // Line breaks are written into the text as \n and reach the scene unchanged; nothing here
    // wraps a long line.
    const char* text;
    // The last three fields default to "" and not to null, because createStory turns each one into
    // a std::string, which must not be built from a null pointer.
    const char* bgm = "";
    const char* se = "";
    const char* effect = "";
};

// Plain aggregate, so the braces in the table map straight onto these members in this order.
struct StoryRow {
    const char* id;
    // May be empty: of the rows below, only op_op2_story has a title.
    const char* title;
    // An initializer_list only refers to its elements and does not own them. The scenes live as
    // long as the table because each row is initialised in place inside a static array; a row
    // filled by assigning a braced list later would be left pointing at scenes that are already
    // gone.
    std::initializer_list<SceneRow> scenes;
};

// Short name for the table's third column, the music. It differs from leaving the column out,
// which passes on an empty string.
constexpr const char* kStop = RefScene::kBgmStop;
// Belongs in the fifth column, so rows using it fill music and sound with "" first.
constexpr const char* kOverIn = RefScene::kEffectOverIn;

// clang-format off
const StoryRow kStoryTable[] = {
    {"op_op2_story", "クマ　ミーツー　マ", {
        {"st_op2_01.jpg", "ある夜のこと。\nクマのブルーノは\n町の国道を\nのんびり歩いていた。"},
        {"st_op2_01.jpg", "『夜の散歩は\n気持ちいいクマ。\nハチミツでも\n買って帰るクマ』"},
        {"st_op2_02.jpg", "「ピーッ！！\nそこのクマ、止まれ！」\n「クマが国道を歩くのは\n条例違反だマ！」"},
        {"st_op2_03.jpg", "『お、おまわりさん\n…いや、ちがう。\nマのにおいが\nするクマ！』"},
        {"st_op2_03.jpg", "「問答無用だマ！\nたいほするマ！！」"},
        {"st_op2_03.jpg", "『こうなったら\n力ずくで\n通してもらうクマ！』"},
    }},
    {"ms01_st02_op", "", {
        {"st_01_02_op_01.jpg", "マタギの一撃で\nふきとばされた\nブルーノは、\n湖のほとりで目を回していた。"},
        {"st_01_02_op_01.jpg", "『うぅ…あの猟師、\nただ者じゃないクマ…\nあれもマだったクマ…？』"},
        {"st_01_02_op_02.jpg", "「チクッ」\n『いたっ！？\nなにかに\n血を吸われたクマ！』"},
        {"st_01_02_op_03.jpg", "「マ？」「マ？」「マ？」\nあたり一面、\nマダニだらけだった。"},
        {"st_01_02_op_04.jpg", "湖の向こうでは、\n白いライオンの像が\nこちらを\nじっと見ている…"},
        {"st_01_02_op_05.jpg", "『ダニにも像にも\n負けるブルーノじゃ\nないクマ！\nまとめてかかってこいクマ！』"},
        {"st_01_02_op_06.jpg", "「血をよこすダニ！\nピョィ！！」", "", "", kOverIn},
    }},
    {"ms01_st02_end", "", {
        {"st_01_ed_01.jpg", "ブルーノの一撃で\nマーライオンは\nひっくり返った。"},
        {"st_01_ed_01b.jpg", "「まーまー…\nいいパンチだったマー」\nマーライオンは\nすっきりした顔で笑った。"},
        {"st_01_ed_02.jpg", "「まーまー！」\n「ダニダニ！」\n倒したマたちが\nなかマになった！"},
        {"st_01_ed_03.jpg", "『町のあちこちに\nマがいるクマ…\nこの世界は\nどうなってるクマ？』"},
        {"st_01_ed_04.jpg", "『ふしぎな木クマ…\nマネーがなってるクマ！\nこれで強くなれるクマ！』"},
        {"st_01_ed_05.jpg", "戦いで使うのは\nスタンプの力。\n集めて、きたえて\n自分の技にするのだ。"},
        {"st_01_ed_05.jpg", "こうして、クマと\nマのふしぎな戦いが\n幕を開けたのだった。"},
        {"st_01_ed_06.jpg", "こうして、クマと\nマのふしぎな戦いが\n幕を開けたのだった。"},
        {"st_01_ed_06.jpg", "『なかマといっしょなら\nどんなマでも\nかかってこいクマ！』"},
    }},
    {"ms02_op", "", {
        {"st_02_op_01.jpg", "なかマを連れて\n旅に出たブルーノは\n静かな湖に\nたどり着いた。"},
        {"st_02_op_01.jpg", "ーMAGAMOー"},
        {"st_02_op_02.jpg", "「ガーガー！\nここはマガモさまの\n湖だガモ！\nネギでもくらえガモ！」"},
        {"st_02_op_03.jpg", "岸べには、\nあやしいキノコが\nにょきにょき\n生えていた。"},
        {"st_02_op_04.jpg", "「ギャーーー！！」\n『ね、根っこが\nさけんだクマ！？』"},
        {"st_02_op_05.jpg", "湖の底では、\nまあるい緑の影が\nじっとこちらを\n見つめていた…"},
        {"st_02_op_06.jpg", "『まぁあああああああ！！！！』", "", "", kOverIn},
    }},
    {"ms03_op", "", {
        {"st_03_op_01.jpg", "湖をあとにした\nブルーノは、\n町の博物館に\nやってきた。"},
        {"st_03_op_01.jpg", "『マダガスカル展…？\n南の国の\n生き物の展覧会クマ！』"},
        {"st_03_op_01.jpg", "『南の国には\nめずらしい生き物が\nたくさんいるクマ。\n楽しみクマ！』"},
        {"st_03_op_02.jpg", "会場の真ん中には\nガラスケースに入った\n島の模型が\nかざられていた。"},
        {"st_03_op_02.jpg", "『これが\nマダガスカル島クマ？\nなんだか顔が\nついてるクマ…』"},
        {"st_03_op_02.jpg", "『…いま、\n目が合った気が\nするクマ』"},
        {"st_03_op_03.jpg", "そのとき、\n会場の明かりが\nふっと消えた。", kStop},
        {"st_03_op_04.jpg", "「ようこそ、\nマダガスカル展へ」\n暗やみの中から\n南の国のマたちが現れた！"},
        {"st_03_op_05.jpg", ""},
        {"st_03_op_06.jpg", "", "", "se_sonorail_explosion06.mp3"},
    }},
    {"ms04_op", "", {
        {"st_04_op_01.jpg", "夕焼けの丘いちめんに\n赤い花が\n咲きみだれていた。"},
        {"st_04_op_02.jpg", "「シャーッ！\nこの花畑に近づくやつは\nかみつくシャー！」"},
        {"st_04_op_03.jpg", "花畑の奥に、\nひとりの少女が\n立っていた。"},
        {"st_04_op_03.jpg", "『お、女の子が\nひとりでいるクマ。\nあぶないクマ！』"},
        {"st_04_op_03.jpg", "「…このお花、\nきれいでしょう？」"},
        {"st_04_op_03.jpg", "「この花の\n花言葉を\n知ってる？」"},
        {"st_04_op_03.jpg", "『は、花言葉…？\nハチミツの味なら\nくわしいクマ…』"},
        {"st_04_op_04.jpg", "少女のまわりに\n青白い火の玉が\nふわりと浮かんだ。"},
        {"st_04_op_04.jpg", "「ふふ…\nみんな、道に迷った\nかわいそうな魂なの」"},
        {"st_04_op_04.jpg", "『なんだか\n背中がぞわぞわ\nするクマ…』"},
        {"st_04_op_05.jpg", ""},
        {"st_04_op_06.jpg", "", kStop},
    }},
    {"ms05_op", "", {
        {"st_black.jpg", "それから\nしばらくたった\nある日のこと。"},
        {"st_05_op_01.jpg", "『戦ってばかりじゃ\n心がすさむクマ。\nクマも芸術に\n目覚めるクマ！』"},
        {"st_05_op_02.jpg", "『できたクマ！\nクマの自画像クマ！』"},
        {"st_05_op_02.jpg", "『う、美しい…\nこれは美術館に\nかざるべきクマ…』"},
        {"st_05_op_03.jpg", "「ちょっと、\nクマさん」\n画材箱の中から\n声がした。"},
        {"st_05_op_04.jpg", "「ぬりかたが\nぜんぜんなってないマ！」\n絵の具たちも\nおこっている。"},
        {"st_05_op_04.jpg", "「マゼンタだマ！」\n「マリーゴールドだマ！」\n「マラカイトグリーン\nだマ！」"},
        {"st_05_op_05.jpg", "その夜、\nアトリエに\nあやしい気配が\nただよった。"},
        {"st_05_op_05.jpg", "窓の外では、\n石こう像のマルスが\nぎろりとにらんでいる。"},
        {"st_05_op_05.jpg", "「道具を大事にしない\n芸術家なんて\n芸術家じゃないマ！」"},
        {"st_05_op_05.jpg", "『そ、そんなこと\n言われても\n困るクマ…』"},
        {"st_05_op_05.jpg", "「テープでぐるぐるに\nしてやるマ！」\n「インクまみれに\nしてやるマ！」"},
        {"st_05_op_05.jpg", "『ひぃ！\n画材が\nおそってくるクマ！』"},
        {"st_05_op_05b.jpg", "自画像が\nぐにゃりと\nゆがみはじめた…"},
        {"st_05_op_06.jpg", "月夜の空を\nふしぎな画家の魂が\nただよっていた。"},
        {"st_05_op_07.jpg", "『芸術の道は\nきびしいクマ…』"},
        {"st_05_op_07.jpg", "『でも負けないクマ！\n道具を使いこなしてこそ\n一流の芸術家クマ！』"},
        {"st_05_op_08.jpg", "ブルーノの\n芸術をかけた戦いが\n今、始まる！"},
    }},
    {"gacha_first", "", {
        {"st_gacha_01.jpg", "ホームの近くに\n見なれないお店が\nできていた。"},
        {"st_gacha_01.jpg", "『マ法の…\n良心的スタンプショップ？\nあやしいクマ…』"},
        {"st_gacha_03.jpg", "「いらっしゃい、\nブルーノ野郎。\nここはマ法の\nスタンプショップよ」"},
        {"st_gacha_03.jpg", "『ブ、ブルーノ野郎！？\n口の悪い\n店員さんクマ…』"},
        {"st_gacha_03.jpg", "「スタンプは\nあなたの技そのもの。\nいいスタンプほど\n強い技が出せるの」"},
        {"st_gacha_03.jpg", "「マネーを払えば\nこのガチャから\nスタンプが\n出てくるわ」"},
        {"st_gacha_03.jpg", "「ノーマル、まあまあレア\nマジレア…\nなにが出るかは\n引いてのお楽しみ」"},
        {"st_gacha_03.jpg", "「同じスタンプは\n9枚まで\n持っていられるわよ」"},
        {"st_gacha_03.jpg", "『でもクマ、\nマネーがあんまり\nないクマ…』"},
        {"st_gacha_03.jpg", "「しかたないわね。\n今回だけ特別に\n1回タダで\n引かせてあげる」"},
        {"st_gacha_04.jpg", "「さあ、\nじゃぶじゃぶ\n引きなさい！」"},
    }},
    {"commingsoon", "", {
        {"st_cm_00.jpg", "後半戦のよこっくマ！！", "game_sonorail_1_battle21.mp3"},
        {"st_cm_01.jpg", ""},
        {"st_black.jpg", "大海原を\n切りさいて泳ぐ\n巨大なマ…！"},
        {"st_cm_02.jpg", ""},
        {"st_black.jpg", "「パオーーーン！！」\n氷河期から\nよみがえった\n太古のマ！", "", "", kOverIn},
        {"st_cm_03.jpg", ""},
        {"st_black.jpg", "開けても開けても\n中からマが\n出てくる！？"},
        {"st_cm_04.jpg", ""},
        {"st_black.jpg", "つみかさなった\nあやしい影…\nその正体は！？"},
        {"st_cm_05.jpg", ""},
        {"st_black.jpg", "深海から\nぷかりと浮かぶ\nのんきなマ"},
        {"st_cm_06.jpg", ""},
        {"st_black.jpg", "「タネも仕掛けも\nございマせん」"},
        {"st_cm_07.jpg", ""},
        {"st_black.jpg", "月夜の湖に\nうかぶ影…\n『まだ見ぬマが\nクマを待ってるクマ！』"},
        {"st_cm_08.jpg", "2017年9月\nアップデート予定クマ！"},
    }},
};
// clang-format on

const StoryRow* findRow(std::string_view id) {
    // Linear scan comparing characters, not pointers, so case matters and the whole id must match.
    // If two rows shared an id, the earlier one would win and the later could not be reached.
    for (const auto& row : kStoryTable) {
        if (id == row.id) return &row;
    }
    // An empty id ends up here too, since no row has one. A non-null result points into the static
    // table and stays valid after the call.
    return nullptr;
}

}  // namespace

// The instance is built on the first call, and the language makes that initialisation thread-safe.
// The caller gets a plain pointer to a static object and must not delete it.
StoryFactory* StoryFactory::getInstance() {
    static StoryFactory instance;
    return &instance;
}

// Text comes before picture here, the reverse of SceneRow. All five parameters are strings, so a
// swapped pair would still compile.
RefPtr<RefScene> StoryFactory::createScene(const std::string& text, const std::string& img,
                                           const std::string& bgm, const std::string& se,
                                           const std::string& effect) const {
    auto scene = RefScene::create();
    scene->setText(text);
    scene->setImg(img);
    scene->setBgm(bgm);
    scene->setSe(se);
    scene->setEffect(effect);
    return scene;
}

// Shorthand for a scene without an effect; it forwards to the full overload so that the fields are
// set in one place.
RefPtr<RefScene> StoryFactory::createScene(const std::string& text, const std::string& img,
                                           const std::string& bgm, const std::string& se) const {
    return createScene(text, img, bgm, se, "");
}

// An unknown id does not give null: the caller receives a story as RefStory::create() made it,
// with neither title nor scenes set here. Asking for "ms01_st02_op" gives an empty title and seven
// scenes.
RefPtr<RefStory> StoryFactory::createStory(const std::string& id) const {
    auto story = RefStory::create();
    const StoryRow* row = findRow(id);
    if (!row) return story;

    story->setTitle(row->title);
    SceneList scenes;
    // Keeps the table's order, and passes text ahead of picture to suit createScene. The literals
    // are converted to strings for each call.
    for (const SceneRow& s : row->scenes) scenes.push_back(createScene(s.text, s.img, s.bgm, s.se, s.effect));
    story->setSceneList(std::move(scenes));
    return story;
}

// Ids come back in table order, from op_op2_story to commingsoon, as copies the caller may change.
// Each one is an id createStory can find, so looping over them covers the whole table.
std::vector<std::string> StoryFactory::storyIds() {
    std::vector<std::string> ids;
    for (const auto& row : kStoryTable) ids.emplace_back(row.id);
    return ids;
}

}  // namespace bb
