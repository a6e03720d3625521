/*
 * Gives six character classes their chat lines. Each override hands lineFor a small table of event
 * and text, and lineFor returns the first match through tr, or an empty string when the event has
 * no row.
 */
#include "game/data/RefCharaKind.h"

#include <initializer_list>

#include "game/core/Lang.h"

namespace bb {

namespace {

struct ReactionLine {
    ReactionType type;
    const char* text;
};

std::string lineFor(std::initializer_list<ReactionLine> lines, ReactionType type) {
    for (const ReactionLine& line : lines) {
        // tr gets the text with %s still in it, so a translation has to keep that mark for the
        // ally's name.
        if (line.type == type) return tr(line.text);
    }
    return {};
}

}  // namespace

// There is no row for REACTION_POISON, so the bear stays silent on it.
std::string RefCharaBear::reActionMsg(ReactionType type) {
    return lineFor({{REACTION_DAMAGE, "イタァイクマ！！"},
                    {REACTION_BIG_DAMAGE, "ぐぁあああああ！！！"},
                    {REACTION_SLEEP, "Zzz..."},
                    {REACTION_SUMMON, "%s\nまいれクマー！！"},
                    {REACTION_DEFEATED, "森に帰りたい！"}},
                   type);
}

std::string RefCharaMadani::reActionMsg(ReactionType type) {
    return lineFor({{REACTION_DAMAGE, "マダマダ〜"},
                    {REACTION_BIG_DAMAGE, "マダマダ〜"},
                    {REACTION_DEFEATED, "マダァ・・・"}},
                   type);
}

std::string RefCharaMagamo::reActionMsg(ReactionType type) {
    return lineFor({{REACTION_DEFEATED, "カモォ・・・"}}, type);
}

std::string RefCharaMarimo::reActionMsg(ReactionType type) {
    return lineFor({{REACTION_DAMAGE, "マリッ"},
                    {REACTION_BIG_DAMAGE, "マリィモォ〜！！"},
                    {REACTION_DEFEATED, "マリマリマリィ・・・"}},
                   type);
}

// Speaks only when it summons; damage and defeat give an empty string.
std::string RefCharaMadagascarIsrand::reActionMsg(ReactionType type) {
    return lineFor({{REACTION_SUMMON, "ご紹介しましょう\n%s\nです"}}, type);
}

std::string RefCharaManjusaka::reActionMsg(ReactionType type) {
    return lineFor(
        {{REACTION_SUMMON, "惑いなさい、\n%s！"}, {REACTION_DEFEATED, "ま・・・\nまた会いましょう・・・"}},
        type);
}

}  // namespace bb
