/*
 * Picks an available language for a user by comparing normalised tags, first whole and then by
 * primary language. Subtags splits a tag for the second comparison, where Chinese must also agree
 * in script.
 */
#include "texts/language_match.h"

namespace tarvik {

namespace {

// Lower case, "-" for "_": "zh_Hant_TW" and "ZH-hant-tw" compare equal.
std::string Normalised(const std::string& tag) {
    std::string out = tag;
    for (char& c : out) {
        if (c == '_')
            c = '-';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// There is at least one part, even for an empty tag, so callers may read element 0. "de-" gives
// "de" and "".
std::vector<std::string> Subtags(const std::string& tag) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= tag.size()) {
        const size_t end = tag.find('-', start);
        parts.push_back(tag.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// For Chinese, the written language: "hant" or "hans", from a script subtag or else the region.
std::string ChineseScript(const std::vector<std::string>& subtags) {
    // The script is looked for in the whole tag before the region: "zh-hans-hk" is "hans".
    for (size_t i = 1; i < subtags.size(); ++i) {
        if (subtags[i] == "hant" || subtags[i] == "hans")
            return subtags[i];
    }
    for (size_t i = 1; i < subtags.size(); ++i) {
        if (subtags[i] == "tw" || subtags[i] == "hk" || subtags[i] == "mo")
            return "hant";
    }
    return "hans";
}

bool SamePrimaryLanguage(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = Subtags(a), y = Subtags(b);
    // A tag such as "-de" has an empty primary language and matches nothing here.
    if (x[0].empty() || x[0] != y[0])
        return false;
    return x[0] != "zh" || ChineseScript(x) == ChineseScript(y);
}

}  // namespace

int MatchLanguage(const std::vector<std::string>& preferred, std::span<const char* const> available) {
    for (const std::string& wanted : preferred) {
        const std::string tag = Normalised(wanted);
        if (tag.empty())
            continue;
        // The whole list is searched for an exact match first: with "pt-BR" before "pt-PT", a user
        // of "pt-PT" still gets index 1.
        for (size_t i = 0; i < available.size(); ++i) {
            if (Normalised(available[i]) == tag)
                return static_cast<int>(i);
        }
        for (size_t i = 0; i < available.size(); ++i) {
            if (SamePrimaryLanguage(tag, Normalised(available[i])))
                return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace tarvik
