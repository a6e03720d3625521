/*
 * Checks that the translation catalogues match each other and that the right language is chosen,
 * used and remembered. The plain tests read the .po files and call Lang's functions directly; the
 * fixture tests work with game scenes, the game manager and the preference store. The language is
 * process-wide state that a test sets before it looks texts up, and a screen keeps the texts it
 * was built with, so a switch shows on the next scene. Dropping and reloading the game manager
 * stands for a restart and shows what was really saved.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LabelsOnScreen.h"
#include "SceneFlowFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/PoCatalogue.h"
#include "engine/scene/Label.h"
#include "engine/services/Environment.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/core/AppDelegate.h"
#include "game/core/Lang.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/SC_Menu.h"
#include "game/scenes/SettingsDialog.h"

namespace bb {
namespace {

// A file that fails to parse is reported here with the parser's message, but the check does not
// stop the test, so callers assert on the result before using it.
std::optional<PoCatalogue> catalogue(const std::string& code) {
    const std::string text = FileUtils::getInstance()->getStringFromFile("lang/" + code + ".po");
    std::string error;
    auto cat = PoCatalogue::parse(text, &error);
    EXPECT_TRUE(cat) << code << ".po: " << error;
    return cat;
}

// The printf conversions of a text, in order ("%d", "%02d", "%s"): a translation must take the same
// arguments.
std::vector<std::string> conversions(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i)) {
        // The conversion runs to the first character that can end one, so flags and width stay in:
        // "%02d" is kept whole and differs from "%d". A percent sign also ends it, which makes
        // "%%" one entry.
        const size_t end = text.find_first_of("diouxXfFeEgGcsp%", i + 1);
        if (end == std::string::npos) break;
        out.push_back(text.substr(i, end - i + 1));
        i = end + 1;
    }
    return out;
}

TEST(Language, EveryIdOfTheSourceHasATextWithTheSameArgumentsInEveryLanguage) {
    const auto source = catalogue(Lang::kSource);
    ASSERT_TRUE(source);
    // A source that loaded nearly empty would pass the loops below with nothing to compare.
    ASSERT_GT(source->entries().size(), 400u) << "ja.po lists every text the game shows";
    for (const Lang::Language& language : Lang::languages()) {
        SCOPED_TRACE(language.code);
        const auto cat = catalogue(language.code);
        ASSERT_TRUE(cat);
        // Problems are collected and checked once per language, so a failure lists all the ids
        // concerned.
        std::string missing, mismatched;
        for (const PoCatalogue::Entry& entry : source->entries()) {
            const bool plural = !entry.idPlural.empty();
            std::vector<std::string> forms;
            if (plural) {
                // Which form a count takes is up to the catalogue, so counts 0 to 199 are tried to
                // reach its forms; the same form is gathered many times, which does not change the
                // outcome of the comparison.
                for (unsigned long n = 0; n < 200; ++n)
                    if (const std::string* form = cat->findPlural(entry.id, n)) forms.push_back(*form);
            } else if (const std::string* text = cat->find(entry.id)) {
                forms.push_back(*text);
            }
            if (forms.empty()) missing += "\n  " + entry.id;
            for (const std::string& form : forms)
                if (conversions(form) != conversions(entry.id))
                    mismatched += "\n  " + entry.id + " -> " + form;
        }
        EXPECT_EQ(missing, "") << "ids without a text";
        EXPECT_EQ(mismatched, "") << "texts whose format arguments differ from their id's";
    }
}

TEST(Language, TheLaunchPicksTheForcedThenSavedThenConfiguredThenLocaleLanguage) {
    const struct {
        const char* what;
        // Values in order of rank: the variable, the saved choice, the settings file, the locale.
        // An unknown code falls through to the next, so "tlh" with a saved "en" gives "en"; no
        // locale at all gives "ja", a locale that is not Japanese "en".
        Lang::Choice choice;
        const char* expected;
    } kCases[] = {
        {"nothing said", {std::nullopt, "", "", std::nullopt}, "ja"},
        {"a Japanese locale", {std::nullopt, "", "", "ja_JP.UTF-8"}, "ja"},
        {"any other locale", {std::nullopt, "", "", "de_DE.UTF-8"}, "en"},
        {"the C locale", {std::nullopt, "", "", "C"}, "en"},
        {"settings over the locale", {std::nullopt, "", "ja", "en_GB.UTF-8"}, "ja"},
        {"the saved choice over settings", {std::nullopt, "en", "ja", "ja_JP.UTF-8"}, "en"},
        {"the variable over all", {"ja", "en", "en", "en_US.UTF-8"}, "ja"},
        {"an unknown variable is passed over", {"tlh", "en", "", std::nullopt}, "en"},
        {"an unknown saved value is passed over", {std::nullopt, "xx", "", "ja_JP"}, "ja"},
    };
    for (const auto& c : kCases) EXPECT_EQ(Lang::choose(c.choice), c.expected) << c.what;

    const struct {
        std::map<std::string, std::string> env;
        const char* locale;
    } kLocales[] = {
        {{}, "C"},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en_US.UTF-8"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG; with none set the result is "C", which
    // choose() above turns into English.
    for (const auto& c : kLocales) EXPECT_EQ(Lang::systemLocale(Environment::of(c.env)), c.locale);
}

TEST(Language, AnUnknownOrUnreadableLanguageKeepsTheCurrentOne) {
    ASSERT_TRUE(Lang::use("en"));
    EXPECT_FALSE(Lang::use("xx"));
    EXPECT_EQ(Lang::current(), "en");
    EXPECT_EQ(tr("メニュー"), "Menu");
    ASSERT_TRUE(Lang::use("ja"));
    EXPECT_EQ(tr("メニュー"), "メニュー");
    EXPECT_EQ(trn("%d枚所持", 1, 1), "1枚所持");
    ASSERT_TRUE(Lang::use("en"));
    EXPECT_EQ(trn("%d枚所持", 1, 1), "1 copy owned");
    EXPECT_EQ(trn("%d枚所持", 3, 3), "3 copies owned");
    EXPECT_EQ(tr("どこにもない文"), "どこにもない文") << "a text the catalogues lack shows as written";
    // Exactly one id is recorded, so the lookups that succeeded above must not appear in the list.
    EXPECT_EQ(Lang::unknownIds(), std::vector<std::string>{"どこにもない文"});
}

class LanguageSwitch : public test::WholeGameTest {
protected:
    static std::string headerTitle() {
        auto* header = test::firstShown<GameHeader>(Director::getInstance()->getRunningScene());
        // The placeholder makes a comparison fail with a readable text when no header is shown,
        // instead of following a null pointer.
        return header ? header->getTxTitle()->getString() : "<no header>";
    }
};

TEST_F(LanguageSwitch, ChoosingInTheSettingsDialogChangesTheNextScreenAndIsRemembered) {
    show(SceneRegistry::create("SC_Menu"));
    ASSERT_EQ(headerTitle(), "ストーリー");
    auto dialog = SettingsDialog::create();
    Director::getInstance()->getRunningScene()->addChild(dialog);
    Button* english = dialog->getLanguageButton(1);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->getTitleLabel()->getString(), "English");
    tapNode(english);
    run(0.1f);
    EXPECT_EQ(store->getString(GameManager::LANGUAGE, ""), "en");
    EXPECT_EQ(headerTitle(), "ストーリー") << "the screen on show keeps its texts";

    Director::getInstance()->replaceScene(SceneRegistry::create("SC_Menu"));
    run(0.1f);
    EXPECT_EQ(headerTitle(), "Story");

    // The next launch starts in the saved language, whatever the settings file says.
    ASSERT_TRUE(Lang::use("ja"));
    // Both the language in use and the settings file now say Japanese, so the English found after
    // the launch must come from the saved choice.
    settings->language = "ja";
    GameManager::destroyInstance();
    AppDelegate app;
    ASSERT_EQ(app.run(LaunchOptions::headlessRun(1)), 0);
    EXPECT_EQ(Lang::current(), "en");
}

// Progress is ids and numbers: a save made in one language reads the same in the other, and
// playing in English writes nothing that a Japanese game would read differently.
TEST_F(LanguageSwitch, ASaveMovesAcrossLanguagesUnchanged) {
    struct Progress {
        int money, hpMax, stamps, beaten;
        bool operator==(const Progress&) const = default;
    };
    const auto progress = [this] {
        return Progress{gm().getMoney(), gm().getRefPlayerChara()->getHp()->getMax(),
                        gm().isGetStamp(*gm().getStampList().front()),
                        gm().getEnemyInfo(*gm().getEnemyList().front())};
    };
    const auto play = [this] {
        gm().addMoney(1234);
        gm().getRefPlayerChara()->getHp()->setMax(45);
        gm().saveKuma();
        gm().addStampNum(*gm().getStampList().front(), 2);
        gm().addEnemyInfo(*gm().getEnemyList().front(), 3);
    };
    const auto snapshot = [this] {
        std::string out;
        for (const auto& e : store->entries()) {
            // The chosen language is a preference, not progress, and is left out of the
            // comparison.
            if (e.key == GameManager::LANGUAGE) continue;
            out += e.key + "=" + e.text + "\n";
        }
        return out;
    };
    for (const char* from : {"ja", "en"}) {
        SCOPED_TRACE(from);
        // A fresh store for each starting language, so the counts added by play() do not build on
        // the previous round.
        store = std::make_shared<MemoryPreferenceStore>();
        Services::setPreferences(store);
        ASSERT_TRUE(Lang::use(from));
        GameManager::destroyInstance();
        gm().load();
        play();
        const Progress played = progress();
        const std::string saved = snapshot();
        for (const char* to : {"ja", "en"}) {
            ASSERT_TRUE(Lang::use(to));
            // The manager is dropped after the language switch, so load() rebuilds the progress
            // from the store with the new language already in use.
            GameManager::destroyInstance();
            gm().load();
            EXPECT_TRUE(progress() == played) << "read in " << to;
            gm().saveKuma();
            EXPECT_EQ(snapshot(), saved) << "loading and saving in " << to << " changed the save";
        }
    }
}

}  // namespace
}  // namespace bb
