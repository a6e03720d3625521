#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

// One gettext catalogue read from its plain text form (.po), so any translator's tool can edit the
// file the game ships. Knows entries, plural entries and the header's Plural-Forms rule; message
// contexts are kept apart from plain ids. Fuzzy and obsolete (#~) entries are left out, as msgfmt does,
// and so is an entry whose translation is empty: the caller falls back to the id.
class PoCatalogue {
public:
    struct Entry {
        std::string id;
        std::string idPlural;              // empty for a singular entry
        std::vector<std::string> strings;  // msgstr, or msgstr[0..n-1]
    };

    // A text that is not a catalogue gives none, with the line and the fault in error.
    static std::optional<PoCatalogue> parse(std::string_view text, std::string* error = nullptr);

    // The translation of id, or null when the catalogue has none.
    const std::string* find(std::string_view id) const;
    // The form for count n (the header's rule picks the index), or null when there is none.
    const std::string* findPlural(std::string_view id, unsigned long n) const;

    // Which plural form a count takes; 0 when the header gives no rule or the rule is unusable.
    unsigned long pluralIndex(unsigned long n) const;
    int pluralCount() const { return nplurals_; }

    // Every entry in file order, untranslated ones included (catalogue checks and tools).
    const std::vector<Entry>& entries() const { return entries_; }
    // The header's value for a field ("Language", "Plural-Forms"), or "".
    std::string headerField(std::string_view name) const;

    struct PluralRule;  // the parsed C expression of Plural-Forms

private:
    std::vector<Entry> entries_;
    std::map<std::string, size_t, std::less<>> translated_;  // id (with "ctxt\x04" prefix) -> entry
    std::string header_;
    int nplurals_ = 1;
    std::shared_ptr<const PluralRule> plural_;
};

}  // namespace bb
