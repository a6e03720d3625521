#include "game/data/StoryFactory.h"

#include <initializer_list>
#include <string_view>

namespace bb {
namespace {

// A scene of the catalogue. An empty text is a picture shown on its own.
struct SceneRow {
    const char* img;
    const char* text;
    const char* bgm = "";
    const char* se = "";
    const char* effect = "";
};

struct StoryRow {
    const char* id;
    const char* title;
    std::initializer_list<SceneRow> scenes;
};

constexpr const char* kStop = RefScene::kBgmStop;
constexpr const char* kOverIn = RefScene::kEffectOverIn;

// clang-format off
const StoryRow kStoryTable[] = {
    {"op_op2_story", "クマ　ミーツー　マ", {
        {"st_op2_01.jpg", "ここは北の森。\nクマのブルーノは\n今日ものんびり\nハチミツをなめていた。"},
        {"st_op2_01.jpg", "『ふあぁ…平和クマ。\nこんな日がずっと\n続けばいいクマ』"},
        {"st_op2_02.jpg", "ある日、町まで\nハチミツを買いに出た\nブルーノの前に\n青い制服の影が…"},
        {"st_op2_03.jpg", "「そこのクマ！\n止まりなさい！」\n「クマが町を歩くのは\n条例違反だマ！」"},
        {"st_op2_03.jpg", "『ハチミツを\n買いに来ただけクマ！\n悪いことなんて\nしてないクマ！』"},
        {"st_op2_03.jpg", "「問答無用だマ！\n逮捕するマ！！」\n『こうなったら\n力ずくで通るクマ！』"},
    }},
    {"ms01_st02_op", "", {
        {"st_01_02_op_01.jpg", "マタギの一撃を受けた\nブルーノは\n森の奥へと逃げ込んだ。"},
        {"st_01_02_op_01.jpg", "『うぅ…あれは\nただの猟師じゃないクマ\nマのにおいが\nしたクマ…』"},
        {"st_01_02_op_02.jpg", "傷をなめながら\n夜を明かした\nブルーノの体に\nなにかが取りついていた。"},
        {"st_01_02_op_03.jpg", "「チューチュー…\nクマの血はおいしいダニ」\n『マ、マダニ！？』"},
        {"st_01_02_op_04.jpg", "『ダニごときに\n負けるブルーノじゃ\nないクマ！\nまとめて払い落とすクマ！』"},
        {"st_01_02_op_05.jpg", "そのとき、海のほうから\n地ひびきのような\n水音が近づいてきた…"},
        {"st_01_02_op_06.jpg", "「まーまーまーまー！！」", "", "", kOverIn},
    }},
    {"ms01_st02_end", "", {
        {"st_01_ed_01.jpg", "マーライオンは\n大きく口を開けたまま\n海へと帰っていった。"},
        {"st_01_ed_01b.jpg", "『はぁ…はぁ…\nなんとか勝ったクマ…』"},
        {"st_01_ed_02.jpg", "「あら、やるじゃない\nそこのクマ」\n木の上から\nだれかの声がした。"},
        {"st_01_ed_03.jpg", "「マダニもマッポも\nマーライオンも、\nみーんな\nマの仲間よ」"},
        {"st_01_ed_04.jpg", "「マはこれから\n世界中にあふれるわ。\nあなた、\n戦ってみない？」"},
        {"st_01_ed_05.jpg", "『よくわからないけど\nハチミツを守るためなら\nやるしかないクマ！』"},
        {"st_01_ed_05.jpg", "こうして、クマと\nマの戦いが\n幕を開けたのだった。"},
        {"st_01_ed_06.jpg", "こうして、クマと\nマの戦いが\n幕を開けたのだった。"},
        {"st_01_ed_06.jpg", "『待ってろマども！\nブルーノが相手クマ！』"},
    }},
    {"ms02_op", "", {
        {"st_02_op_01.jpg", "森を抜けたブルーノは\n大きな湖のほとりに\nたどり着いた。"},
        {"st_02_op_01.jpg", "ーMAGAMOー"},
        {"st_02_op_02.jpg", "『きれいな水クマ。\nひと休みして\n魚でもとるクマ』"},
        {"st_02_op_03.jpg", "「ガーガー！\nここはマガモさまの\nなわばりだガモ！」"},
        {"st_02_op_04.jpg", "「よそ者のクマには\nこのネギを\nおみまいするガモ！」"},
        {"st_02_op_05.jpg", "湖の奥では、\nキノコのような影が\nゆらゆらと\n揺れていた…"},
        {"st_02_op_06.jpg", "『まぁあああああああ！！！！』", "", "", kOverIn},
    }},
    {"ms03_op", "", {
        {"st_03_op_01.jpg", "湖での戦いを終えた\nブルーノは\n丸太に乗って\n川を下っていた。"},
        {"st_03_op_01.jpg", "『ぷかぷか…\n気持ちいいクマ…\nちょっと寝るクマ…』"},
        {"st_03_op_01.jpg", "そのまま流されること\n三日三晩。"},
        {"st_03_op_02.jpg", "目を覚ますと、\nそこは見たこともない\n南の島だった。"},
        {"st_03_op_02.jpg", "『あっついクマ！\nここはどこクマ！？』"},
        {"st_03_op_02.jpg", "「ようこそ南の国へ。\nここはマたちの\n楽園ですザル」"},
        {"st_03_op_03.jpg", "そのとき、\n空がみるみる暗くなり\n風がうなりを上げた。", kStop},
        {"st_03_op_04.jpg", "『な、なにか\nとんでもないものが\n来るクマ…！』"},
        {"st_03_op_05.jpg", ""},
        {"st_03_op_06.jpg", "", "", "se_sonorail_explosion06.mp3"},
    }},
    {"ms04_op", "", {
        {"st_04_op_01.jpg", "南の島から戻った\nブルーノは、\n秋の野山を歩いていた。"},
        {"st_04_op_02.jpg", "『すっかり秋クマ。\nお彼岸には\nご先祖さまに\nあいさつするクマ』"},
        {"st_04_op_03.jpg", "山道の両側には\n赤い花が\nどこまでも\n咲きほこっていた。"},
        {"st_04_op_03.jpg", "『きれいな花クマ…\nでも、なんだか\n背中がぞわぞわ\nするクマ』"},
        {"st_04_op_03.jpg", "「シャーッ！\nこの花に近づくやつは\nかみつくシャー！」"},
        {"st_04_op_03.jpg", "『ヘ、ヘビ！？\nクマは長いものが\n苦手クマ！』"},
        {"st_04_op_03.jpg", "「ニャーン…\nいいにおいだニャ…」\n草むらでは、ネコまで\n酔っぱらっていた。"},
        {"st_04_op_04.jpg", "花畑の奥に\nひとりの少女が\n立っていた。"},
        {"st_04_op_04.jpg", "「…この花の\n花言葉を\n知っていますか？」"},
        {"st_04_op_04.jpg", "『は、花言葉…？\nハチミツの味なら\nくわしいクマ…』"},
        {"st_04_op_05.jpg", ""},
        {"st_04_op_06.jpg", "", kStop},
    }},
    {"ms05_op", "", {
        {"st_black.jpg", "それから\nしばらくたった\nある日のこと。"},
        {"st_05_op_01.jpg", "『戦ってばかりじゃ\n心がすさむクマ。\nクマも芸術に\n目覚めるクマ！』"},
        {"st_05_op_02.jpg", "ブルーノは町の\n画材屋さんで\n道具をそろえた。"},
        {"st_05_op_02.jpg", "『筆に絵の具に\nマスキングテープ…\n形から入るのが\nクマ流クマ！』"},
        {"st_05_op_03.jpg", "「まいどありマす。\nお代はハチミツ\n三びんになりマす」"},
        {"st_05_op_04.jpg", "家に帰ったブルーノは\nさっそく\nキャンバスに向かった。"},
        {"st_05_op_04.jpg", "『まずはデッサンクマ。\n石こう像を\nよーく見るクマ』"},
        {"st_05_op_05.jpg", "ところが、\n絵の具をしぼった\nその瞬間…"},
        {"st_05_op_05.jpg", "「…マ？」\nチューブの中から\n声がした。"},
        {"st_05_op_05.jpg", "「マゼンタだマ！」\n「マリーゴールドだマ！」\n「マラカイトグリーン\nだマ！」"},
        {"st_05_op_05.jpg", "『え、絵の具が\nしゃべったクマ！？』"},
        {"st_05_op_05.jpg", "「好きな色で\nぬれると思ったら\n大まちがいだマ！」"},
        {"st_05_op_05.jpg", "テープはひとりでに\nからまり、\n万年筆はインクを\nまき散らした。"},
        {"st_05_op_05b.jpg", "『うわぁ！\nアトリエが\nめちゃくちゃクマ！』"},
        {"st_05_op_06.jpg", "石こう像のマルスまで\nぎろりと\nこちらをにらんでいる。"},
        {"st_05_op_07.jpg", "『芸術の道は\nきびしいクマ…』"},
        {"st_05_op_07.jpg", "『でも負けないクマ！\n道具を使いこなしてこそ\n一流の芸術家クマ！』"},
        {"st_05_op_08.jpg", "ブルーノの\n芸術をかけた戦いが\n今、始まる！"},
    }},
    {"gacha_first", "", {
        {"st_gacha_01.jpg", "ホームの片すみに\nあやしい扉が\nあらわれた。"},
        {"st_gacha_01.jpg", "『こんなところに\nお店なんて\nあったクマ？』"},
        {"st_gacha_03.jpg", "「いらっしゃい、\nブルーノ野郎。\nここはマ法の\nスタンプショップよ」"},
        {"st_gacha_03.jpg", "『ブ、ブルーノ野郎！？\n口の悪い\n店員さんクマ…』"},
        {"st_gacha_03.jpg", "「スタンプは\nあなたの技そのもの。\nいいスタンプほど\n強い技が出せるの」"},
        {"st_gacha_03.jpg", "「ここではマネーで\nガチャを引いて\nスタンプを\n手に入れられるわ」"},
        {"st_gacha_03.jpg", "「ノーマル、まあまあレア\nマジレア…\nなにが出るかは\n引いてのお楽しみ」"},
        {"st_gacha_03.jpg", "「同じスタンプは\n9枚まで\n持っていられるわよ」"},
        {"st_gacha_03.jpg", "『でもクマ、\nマネーがあんまり\nないクマ…』"},
        {"st_gacha_03.jpg", "「しかたないわね。\n今回だけ特別に\n1回タダで\n引かせてあげる」"},
        {"st_gacha_04.jpg", "「さあ、\nじゃぶじゃぶ\n引きなさい！」"},
    }},
    {"commingsoon", "", {
        {"st_cm_00.jpg", "後半戦のよこっくマ！！", "game_sonorail_1_battle21.mp3"},
        {"st_cm_01.jpg", ""},
        {"st_black.jpg", "ついに明かされる\nマの正体…"},
        {"st_cm_02.jpg", ""},
        {"st_black.jpg", "「マ、マ、マ…\nマーーーッ！！」", "", "", kOverIn},
        {"st_cm_03.jpg", ""},
        {"st_black.jpg", "『あれは…\nまさかマの王クマ！？』"},
        {"st_cm_04.jpg", ""},
        {"st_black.jpg", "北の果てから\n南の海の底まで"},
        {"st_cm_05.jpg", ""},
        {"st_black.jpg", "新たなマが\nブルーノを\n待ち受ける！"},
        {"st_cm_06.jpg", ""},
        {"st_black.jpg", "「あなたの\nスタンプの力、\n見せてもらうわよ」"},
        {"st_cm_07.jpg", ""},
        {"st_black.jpg", "『ハチミツと\n森の平和は\nクマが守るクマ！』"},
        {"st_cm_08.jpg", "2017年9月\nアップデート予定クマ！"},
    }},
};
// clang-format on

const StoryRow* findRow(std::string_view id) {
    for (const auto& row : kStoryTable) {
        if (id == row.id) return &row;
    }
    return nullptr;
}

}  // namespace

StoryFactory* StoryFactory::getInstance() {
    static StoryFactory instance;
    return &instance;
}

RefPtr<RefScene> StoryFactory::createScene(const std::string& text, const std::string& img, const std::string& bgm,
                                           const std::string& se, const std::string& effect) const {
    auto scene = RefScene::create();
    scene->setText(text);
    scene->setImg(img);
    scene->setBgm(bgm);
    scene->setSe(se);
    scene->setEffect(effect);
    return scene;
}

RefPtr<RefScene> StoryFactory::createScene(const std::string& text, const std::string& img, const std::string& bgm,
                                           const std::string& se) const {
    return createScene(text, img, bgm, se, "");
}

RefPtr<RefStory> StoryFactory::createStory(const std::string& id) const {
    auto story = RefStory::create();
    const StoryRow* row = findRow(id);
    if (!row) return story;

    story->setTitle(row->title);
    SceneList scenes;
    for (const SceneRow& s : row->scenes) scenes.push_back(createScene(s.text, s.img, s.bgm, s.se, s.effect));
    story->setSceneList(std::move(scenes));
    return story;
}

std::vector<std::string> StoryFactory::storyIds() {
    std::vector<std::string> ids;
    for (const auto& row : kStoryTable) ids.emplace_back(row.id);
    return ids;
}

}  // namespace bb
