#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace bb {

class Environment;

// The player's language and the one lookup every shown text goes through. Japanese is the source:
// code and catalogue tables hold the Japanese texts, and they are the ids of the gettext catalogues
// assets/lang/<code>.po (ja.po lists every id, tools/lang/extract.py rebuilds it from the sources).
// Records keep their Japanese texts and translate in their getters, so a change of language shows
// on the next screen that is built, and nothing saved ever holds a translated text. Pictures with
// words are found in the language's variant (FileUtils::setNameVariant) under their usual names.
class Lang {
public:
    static constexpr const char* kSource = "ja";
    // The variable that forces a language for one run, over the saved choice.
    static constexpr const char* kVariable = "BEARBRAWL_LANGUAGE";

    struct Language {
        const char* code;  // the catalogue's file name, the settings value, the saved value
        const char* name;  // in its own language, for the settings dialog
    };
    static const std::vector<Language>& languages();
    static bool isKnown(std::string_view code);

    // Loads the language's catalogue; an unknown code or an unreadable catalogue keeps the current
    // language (with a log line) and returns false.
    static bool use(std::string_view code);
    static const std::string& current();
    static bool isSource() { return current() == kSource; }

    // The text in the current language; the Japanese text itself when the catalogue lacks it.
    static std::string text(std::string_view ja);
    // The form for count n of a text with a plural ("%d匹"), by the catalogue's plural rule.
    static std::string plural(std::string_view ja, unsigned long n);

    // Ids asked for that the source catalogue does not hold (a text the extractor missed), in the
    // order first asked; and those the current catalogue has no text for.
    static std::vector<std::string> unknownIds();
    static std::vector<std::string> untranslatedIds();
    static void clearRecordedIds();

    // Which language a launch uses, first given wins: the variable, the choice saved from the settings
    // dialog, the settings file, the system locale (Japanese for a "ja…" locale, English for any other),
    // Japanese when nothing says.
    struct Choice {
        std::optional<std::string> forced;
        std::string saved;
        std::string configured;
        std::optional<std::string> locale;  // none: no locale was asked (tests, tools)
    };
    static std::string choose(const Choice& choice);
    // The locale POSIX would use for messages: LC_ALL, then LC_MESSAGES, then LANG; "C" when unset.
    static std::string systemLocale(const Environment& env);
};

// Shorthands for the calls that fill the screens.
inline std::string tr(std::string_view ja) { return Lang::text(ja); }

namespace lang_detail {
// The format comes from a catalogue, so the compiler cannot see it; the catalogue check does.
template <class... Args>
std::string fill(const std::string& format, Args... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return formatString(format.c_str(), args...);
#pragma GCC diagnostic pop
}
}  // namespace lang_detail

// A format text translated, then filled: trf("%dえん", price). The catalogue check makes every
// translation keep its id's format arguments in order.
template <class... Args>
std::string trf(const char* ja, Args... args) {
    return lang_detail::fill(Lang::text(ja), args...);
}

// trf with the catalogue's plural form for n: trn("%d回", n, n).
template <class... Args>
std::string trn(const char* ja, unsigned long n, Args... args) {
    return lang_detail::fill(Lang::plural(ja, n), args...);
}

}  // namespace bb
