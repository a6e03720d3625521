/*
 * Reads gettext PO text into a list of entries and an index of usable translations, then answers
 * lookups from them. parse goes through the lines once, gathering one entry at a time and storing
 * it when the next begins or the text ends. It then reads the Plural-Forms header field and turns
 * its expression into a tree of nodes. Lookups go through translated_, whose values are positions
 * in entries_, and findPlural runs the tree on the count to choose a form. A fault in the entries
 * makes parse return nothing, while an unusable plural rule only leaves form 0 for every count.
 */
#include "engine/core/PoCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace bb {

// Plural-Forms: "nplurals=2; plural=(n != 1);" — a C expression of n with ?:, || && == != < > <= >=
// + - * / % ! and parentheses, evaluated on an expression tree. Division by zero yields 0.
struct PoCatalogue::PluralRule {
    // Nodes refer to their operands by index in nodes, as pointers would break when the vector
    // grows. An index of -1 means no operand.
    struct Node {
        char op;  // 'n', '#' (number), '!', '?', or a binary operator: '|' '&' '=' 'x' (!=) '<' '>'
                  // 'l' (<=) 'g' (>=) '+' '-' '*' '/' '%'
        unsigned long value = 0;
        int a = -1, b = -1, c = -1;
    };
    std::vector<Node> nodes;
    int root = -1;

    // Needs a valid index, so a tree whose root is -1 must not be evaluated. Arithmetic is
    // unsigned and wraps: n - 1 with n = 0 is the largest unsigned long, not -1.
    unsigned long eval(int i, unsigned long n) const {
        const Node& d = nodes[static_cast<size_t>(i)];
        switch (d.op) {
            case 'n': return n;
            case '#': return d.value;
            case '!': return !eval(d.a, n);
            // The conditional and logical operators are handled before the shared operand
            // evaluation below, so only the operands they need are run.
            case '?': return eval(d.a, n) ? eval(d.b, n) : eval(d.c, n);
            case '|': return eval(d.a, n) || eval(d.b, n);
            case '&': return eval(d.a, n) && eval(d.b, n);
            default: break;
        }
        const unsigned long x = eval(d.a, n), y = eval(d.b, n);
        switch (d.op) {
            case '=': return x == y;
            case 'x': return x != y;
            case '<': return x < y;
            case '>': return x > y;
            case 'l': return x <= y;
            case 'g': return x >= y;
            case '+': return x + y;
            case '-': return x - y;
            case '*': return x * y;
            case '/': return y ? x / y : 0;
            case '%': return y ? x % y : 0;
            default: return 0;
        }
    }
};

namespace {

using Rule = PoCatalogue::PluralRule;

// Recursive descent over the expression; any fault (or a tree deeper than a rule needs) gives -1.
class RuleParser {
public:
    RuleParser(std::string_view text, Rule& rule) : s_(text), rule_(rule) {}

    // Text left over after a complete expression is a fault too, so "n 1" gives -1.
    int parseAll() {
        const int root = ternary();
        skipSpace();
        return pos_ == s_.size() ? root : -1;
    }

private:
    // Counts nested ternary and unary calls, to bound the recursion. Each pair of parentheses
    // costs two levels, so 31 nested pairs around n still parse and 32 don't.
    static constexpr int kMaxDepth = 64;

    int add(Rule::Node node) {
        rule_.nodes.push_back(node);
        return static_cast<int>(rule_.nodes.size() - 1);
    }
    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Moves past the token only on a match, but leading spaces are consumed either way.
    bool eat(std::string_view token) {
        skipSpace();
        if (s_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }

    int ternary() {
        // This return leaves depth_ raised, which does no harm: each caller passes -1 on, so the
        // whole parse ends.
        if (++depth_ > kMaxDepth) return -1;
        const int cond = binary(0);
        int result = cond;
        if (cond >= 0 && eat("?")) {
            const int yes = ternary();
            // Both branches recurse into ternary, so conditionals group to the right. In "n==1 ? 0
            // : n<5 ? 1 : 2", a count of 3 fails the first test, passes the second and gives 1.
            const int no = yes >= 0 && eat(":") ? ternary() : -1;
            result = no >= 0 ? add({'?', 0, cond, yes, no}) : -1;
        }
        --depth_;
        return result;
    }

    // Levels from loosest to tightest; two-character tokens are tried before their one-character prefixes.
    struct Op {
        const char* token;
        char code;
    };
    static constexpr int kLevels = 6;
    static const std::vector<Op>& level(int i) {
        static const std::vector<Op> levels[kLevels] = {
            {{"||", '|'}},
            {{"&&", '&'}},
            {{"==", '='}, {"!=", 'x'}},
            {{"<=", 'l'}, {">=", 'g'}, {"<", '<'}, {">", '>'}},
            {{"+", '+'}, {"-", '-'}},
            {{"*", '*'}, {"/", '/'}, {"%", '%'}},
        };
        return levels[i];
    }

    // Reads operands from the next tighter level and joins them in a loop, which groups to the
    // left: "n-1-1" is (n-1)-1. For "n%10==1", level 5 first builds n%10, then level 2 compares it
    // with 1.
    int binary(int lvl) {
        if (lvl == kLevels) return unary();
        int left = binary(lvl + 1);
        while (left >= 0) {
            const Op* found = nullptr;
            // The order within a level matters: were "<" tried first, "<=" would leave a stray "="
            // behind.
            for (const Op& op : level(lvl)) {
                skipSpace();
                const std::string_view token = op.token;
                if (s_.substr(pos_, token.size()) == token) {
                    found = &op;
                    break;
                }
            }
            if (!found) break;
            pos_ += std::string_view(found->token).size();
            const int right = binary(lvl + 1);
            left = right >= 0 ? add({found->code, 0, left, right, -1}) : -1;
        }
        return left;
    }

    int unary() {
        if (++depth_ > kMaxDepth) return -1;
        int result = -1;
        skipSpace();
        if (eat("!")) {
            const int inner = unary();
            result = inner >= 0 ? add({'!', 0, inner, -1, -1}) : -1;
        } else if (eat("(")) {
            const int inner = ternary();
            // Parentheses add no node; the inner expression's index is returned as it is.
            result = inner >= 0 && eat(")") ? inner : -1;
        } else if (eat("n")) {
            result = add({'n', 0, -1, -1, -1});
        } else if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            unsigned long value = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])) &&
                   value < 1000000000UL)
                value = value * 10 + static_cast<unsigned long>(s_[pos_++] - '0');
            result = add({'#', value, -1, -1, -1});
        }
        --depth_;
        return result;
    }

    std::string_view s_;
    Rule& rule_;
    size_t pos_ = 0;
    int depth_ = 0;
};

// The quoted string at the start of text (after spaces), unescaped; false when it is not one.
bool readQuoted(std::string_view text, std::string& out) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size() || text[i] != '"') return false;
    // Text is appended to out as it is read, so out may hold a part of the string when the result
    // is false.
    for (++i; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // Only blanks may follow the closing quote; anything else on the line makes the string
            // invalid.
            for (++i; i < text.size(); ++i)
                if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r') return false;
            return true;
        }
        if (c == '\\') {
            if (++i == text.size()) return false;
            switch (text[i]) {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                case '"': c = '"'; break;
                case '\\': c = '\\'; break;
                // An escape outside this list is refused rather than copied.
                default: return false;
            }
        }
        out += c;
    }
    return false;
}

// Dropping the trailing carriage return lets files with CRLF line ends parse like those with LF.
std::string_view trimLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// The entry being gathered. target points into this same object, so it must be set again after
// each push to strings, which may move them, and is cleared when the entry is reset.
struct Pending {
    std::string context, id, idPlural;
    std::vector<std::string> strings;
    bool hasContext = false, hasId = false, fuzzy = false;
    std::string* target = nullptr;  // where continuation lines go
};

}  // namespace

std::optional<PoCatalogue> PoCatalogue::parse(std::string_view text, std::string* error) {
    PoCatalogue cat;
    Pending entry;
    size_t lineNo = 0;
    std::string fault;
    std::set<std::string> seen;

    // Stores the gathered entry and starts an empty one. Without a msgid there is nothing to
    // store, and the reset just drops what was pending.
    const auto finish = [&] {
        if (entry.hasId) {
            const bool translated =
                !entry.strings.empty() &&
                std::any_of(entry.strings.begin(), entry.strings.end(), [](auto& s) { return !s.empty(); });
            // Context and id are joined by the byte 4, so the same id can occur once per context.
            // Context "menu" with id "Open" gives "menu\x04Open", and a lookup must pass the same
            // joined key.
            const std::string key = entry.hasContext ? entry.context + '\x04' + entry.id : entry.id;
            // An empty id without a context is the PO header. It bypasses the duplicate check and
            // the index, and its text is kept for headerField.
            if (entry.id.empty() && !entry.hasContext && !entry.strings.empty()) {
                cat.header_ = entry.strings[0];
            } else if (!seen.insert(key).second) {
                fault = "duplicate msgid";
                return;
            } else {
                // Fuzzy and wholly empty entries stay in entries_ but get no index entry, so
                // lookups treat them as missing. It also means that an indexed entry has at least
                // one string.
                if (translated && !entry.fuzzy) cat.translated_.emplace(key, cat.entries_.size());
                cat.entries_.push_back({key, entry.idPlural, entry.strings});
            }
        }
        entry = Pending{};
    };

    while (!text.empty() && fault.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (line.substr(0, 2) == "#~") continue;  // obsolete entry
            if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) {
                // The flag comment precedes the entry it describes, so the previous entry must be
                // stored first or it would be marked fuzzy itself.
                if (entry.hasId) finish();
                entry.fuzzy = true;
            }
            continue;
        }
        std::string value;
        // A line that starts with a quote continues the last keyword's string. Long texts often
        // begin with an empty string and carry on over such lines.
        if (line[0] == '"') {
            if (!entry.target || !readQuoted(line, value))
                fault = "a string outside an entry";
            else
                *entry.target += value;
            continue;
        }
        const size_t space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space);
        if (!readQuoted(rest, value)) {
            fault = "expected a quoted string";
            break;
        }
        if (keyword == "msgctxt") {
            if (entry.hasId) finish();
            entry.hasContext = true;
            entry.context = value;
            entry.target = &entry.context;
        } else if (keyword == "msgid") {
            // An entry that already has a msgstr is complete and is stored here. If a msgid is
            // still pending after that, it never got a translation.
            if (entry.hasId && !entry.strings.empty()) finish();
            if (entry.hasId) {
                fault = "msgid without msgstr";
                break;
            }
            entry.hasId = true;
            entry.id = value;
            entry.target = &entry.id;
        } else if (keyword == "msgid_plural" && entry.hasId && entry.strings.empty()) {
            entry.idPlural = value;
            entry.target = &entry.idPlural;
        } else if (keyword == "msgstr" && entry.hasId && entry.strings.empty() && entry.idPlural.empty()) {
            // Accepted once per entry and only without a msgid_plural; plural entries must use the
            // indexed form below.
            entry.strings.push_back(value);
            entry.target = &entry.strings.back();
        } else if (keyword.substr(0, 7) == "msgstr[" && keyword.back() == ']' && entry.hasId &&
                   !entry.idPlural.empty()) {
            // The 8 removed characters are "msgstr[" and "]", so "msgstr[2]" leaves "2".
            const std::string index(keyword.substr(7, keyword.size() - 8));
            char* stop = nullptr;
            const unsigned long i = std::strtoul(index.c_str(), &stop, 10);
            // Indexes must run 0, 1, 2 without gaps, so that a form's number is its position in
            // strings. The empty check is needed because strtoul also gives 0 for no digits.
            if (index.empty() || *stop != '\0' || i != entry.strings.size() || i >= 16) {
                fault = "msgstr[] out of order";
                break;
            }
            entry.strings.push_back(value);
            entry.target = &entry.strings.back();
        } else {
            // Reached by unknown keywords and by known ones in the wrong place, such as a second
            // msgstr.
            fault = "unexpected " + std::string(keyword);
        }
    }
    // No later keyword follows the last entry to store it, so it is stored here. That can raise a
    // fault as well, which is why the fault check comes after.
    if (fault.empty()) {
        if (entry.hasId && entry.strings.empty())
            fault = "msgid without msgstr";
        else
            finish();
    }
    if (!fault.empty()) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + fault;
        return std::nullopt;
    }

    // The rule is taken only when it parses; otherwise every count uses form 0.
    const std::string forms = cat.headerField("Plural-Forms");
    const size_t np = forms.find("nplurals=");
    // This can't match inside "nplurals=", where an s stands before the equals sign.
    const size_t pl = forms.find("plural=");
    if (np != std::string::npos && pl != std::string::npos) {
        const int count = std::atoi(forms.c_str() + np + 9);
        std::string_view expr = std::string_view(forms).substr(pl + 7);
        if (const size_t semi = expr.find(';'); semi != std::string_view::npos) expr = expr.substr(0, semi);
        auto rule = std::make_shared<Rule>();
        rule->root = RuleParser(expr, *rule).parseAll();
        // Both parts must be usable or neither is taken. "nplurals=2; plural=(n != 1);" gives
        // count 2, with form 0 for n = 1 and form 1 for n = 5.
        if (count >= 1 && count <= 16 && rule->root >= 0) {
            cat.nplurals_ = count;
            cat.plural_ = std::move(rule);
        }
    }
    return cat;
}

// Returns null when the id is missing, fuzzy or has an empty first form. The pointer refers to the
// string inside entries_, so it is valid only while that entry stays in place.
const std::string* PoCatalogue::find(std::string_view id) const {
    const auto it = translated_.find(id);
    if (it == translated_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    return e.strings[0].empty() ? nullptr : &e.strings[0];
}

const std::string* PoCatalogue::findPlural(std::string_view id, unsigned long n) const {
    const auto it = translated_.find(id);
    if (it == translated_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    // An entry without a msgid_plural has a single form, so the count is ignored for it.
    const unsigned long i = e.idPlural.empty() ? 0 : pluralIndex(n);
    // An entry may hold fewer forms than the header announces; a form that is absent or empty
    // gives null, not another form.
    if (i >= e.strings.size() || e.strings[i].empty()) return nullptr;
    return &e.strings[i];
}

unsigned long PoCatalogue::pluralIndex(unsigned long n) const {
    if (!plural_) return 0;
    const unsigned long i = plural_->eval(plural_->root, n);
    // A rule may yield a number outside the announced forms: with nplurals=2, a result of 3 falls
    // back to form 0.
    return i < static_cast<unsigned long>(nplurals_) ? i : 0;
}

std::string PoCatalogue::headerField(std::string_view name) const {
    std::string_view rest = header_;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // The colon must follow the name directly and case matters. The first matching line wins,
        // and a field that isn't there gives an empty string.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
            return std::string(trimLine(line.substr(name.size() + 1)));
    }
    return {};
}

}  // namespace bb
