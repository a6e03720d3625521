/*
 * Keeps the current language and turns Japanese texts into it through gettext catalogues. One
 * function-local State holds the language code, the source and current catalogues and the ids that
 * were missed. use() changes code and catalogue together; text() and plural() both go through
 * lookup(), which returns a pointer into the current catalogue or null, and on null they hand back
 * the Japanese text. choose() and systemLocale() leave that state alone and work from their
 * arguments.
 */
#include "game/core/Lang.h"

#include <algorithm>
#include <set>

#include "engine/core/FileUtils.h"
#include "engine/core/PoCatalogue.h"
#include "engine/services/Environment.h"

namespace bb {
namespace {

// A third language is one row here and its lang/<code>.po (README.md, "Languages").
const std::vector<Lang::Language> kLanguages = {
    {"ja", "日本語"},
    {"en", "English"},
};

std::string catalogueFile(std::string_view code) { return "lang/" + std::string(code) + ".po"; }

// Invariant: current is empty exactly while code is kSource, because use() changes the two
// together.
struct State {
    std::string code = Lang::kSource;
    std::optional<PoCatalogue> source;   // ja.po: the ids
    std::optional<PoCatalogue> current;  // the current language's catalogue (null for the source)
    // The sets answer "seen before?" and the vectors below keep the order of first asking.
    // std::less<> lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> unknownSeen, untranslatedSeen;
    std::vector<std::string> unknown, untranslated;
    bool sourceTried = false;
};

State& state() {
    static State s;
    return s;
}

std::optional<PoCatalogue> readCatalogue(std::string_view code) {
    const std::string file = catalogueFile(code);
    const std::string text = FileUtils::getInstance()->getStringFromFile(file);
    // An empty file is treated like a missing one, so parse() is not given an empty text.
    if (text.empty()) {
        logWarn("language %.*s: %s is missing", int(code.size()), code.data(), file.c_str());
        return std::nullopt;
    }
    std::string error;
    auto cat = PoCatalogue::parse(text, &error);
    if (!cat) logWarn("language %.*s: %s: %s", int(code.size()), code.data(), file.c_str(), error.c_str());
    return cat;
}

const PoCatalogue* sourceCatalogue() {
    State& s = state();
    if (!s.sourceTried) {
        // Set before reading, so a ja.po that cannot be read is tried and logged once, not on
        // every lookup.
        s.sourceTried = true;
        s.source = readCatalogue(Lang::kSource);
    }
    return s.source ? &*s.source : nullptr;
}

// Plain ASCII ("HIT!", "BGM") reads the same in every language and is no catalogue id.
bool isAscii(std::string_view text) {
    // Without the cast a UTF-8 byte such as 0xE3 is -29 where char is signed, and Japanese text
    // would pass as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void record(std::set<std::string, std::less<>>& seen, std::vector<std::string>& list, std::string_view id) {
    if (isAscii(id) || seen.count(id)) return;
    seen.emplace(id);
    list.emplace_back(id);
}

// Looks the id up in the current catalogue, noting ids the source does not know.
const std::string* lookup(std::string_view ja, const std::optional<unsigned long>& count) {
    State& s = state();
    const PoCatalogue* source = sourceCatalogue();
    // Without a source catalogue nothing is recorded here; otherwise every Japanese text would be
    // reported as unknown.
    if (source && !source->find(ja)) record(s.unknownSeen, s.unknown, ja);
    // In the source language the id is already the text, so null is the normal result and nothing
    // counts as untranslated.
    if (!s.current) return nullptr;
    const std::string* found = count ? s.current->findPlural(ja, *count) : s.current->find(ja);
    if (!found) record(s.untranslatedSeen, s.untranslated, ja);
    return found;
}

}  // namespace

const std::vector<Lang::Language>& Lang::languages() { return kLanguages; }

bool Lang::isKnown(std::string_view code) {
    return std::any_of(kLanguages.begin(), kLanguages.end(),
                       [&](const Language& l) { return code == l.code; });
}

bool Lang::use(std::string_view code) {
    State& s = state();
    if (!isKnown(code)) {
        logWarn("language \"%.*s\" is not one the game has; staying with %s", int(code.size()), code.data(),
                s.code.c_str());
        return false;
    }
    if (code == kSource) {
        s.code = kSource;
        s.current.reset();
    } else {
        // Read before any state changes, so a failure leaves the old language complete.
        auto cat = readCatalogue(code);
        if (!cat) return false;
        // The code has to be set before the name variant is built below, which reads it through
        // isSource() and s.code: "en" gives "_en".
        s.code = std::string(code);
        s.current = std::move(cat);
    }
    // Pictures with words have a variant per language beside them; textures are cached by full path,
    // so the next screen loads the variants.
    FileUtils::getInstance()->setNameVariant(isSource() ? "" : "_" + s.code);
    return true;
}

const std::string& Lang::current() { return state().code; }

std::string Lang::text(std::string_view ja) {
    const std::string* found = lookup(ja, std::nullopt);
    return found ? *found : std::string(ja);
}

std::string Lang::plural(std::string_view ja, unsigned long n) {
    const std::string* found = lookup(ja, n);
    return found ? *found : std::string(ja);
}

std::vector<std::string> Lang::unknownIds() { return state().unknown; }
std::vector<std::string> Lang::untranslatedIds() { return state().untranslated; }

void Lang::clearRecordedIds() {
    State& s = state();
    s.unknown.clear();
    s.unknownSeen.clear();
    s.untranslated.clear();
    s.untranslatedSeen.clear();
}

std::string Lang::choose(const Choice& choice) {
    // A forced code the game does not have is passed over, and the saved choice is tried next.
    if (choice.forced && isKnown(*choice.forced)) return *choice.forced;
    if (isKnown(choice.saved)) return choice.saved;
    if (isKnown(choice.configured)) return choice.configured;
    // rfind at position 0 is a prefix test: "ja_JP.UTF-8" gives "ja", while "en_US.UTF-8" and "C"
    // give "en".
    if (choice.locale) return choice.locale->rfind("ja", 0) == 0 ? "ja" : "en";
    return kSource;
}

std::string Lang::systemLocale(const Environment& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = env.get(name)) return *value;
    return "C";
}

}  // namespace bb
