/*
 * Builds named pairs of JSON documents, each a state before and after a change, for checking a
 * diff between them. Named gives hand-made pairs, and All puts them first and then adds random
 * ones, where RandomValue makes the first state and repeated calls of Mutate turn a copy of it
 * into the second. One seeded generator is passed by reference through all the random functions,
 * so an extra draw anywhere shifts every random case after it.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

// Pairs of page states (before, after) for the state diff: the changes the
// page sees (a value in a picture, a trace that grows, rows that scroll,
// texts beyond ASCII) and random ones. The diff's test and the page's own
// test of applying them (page_applies_changes.mjs) take the same cases.
namespace state_diff_cases {

// Filled by brace lists in Named and All, so the order of the fields matters: swapping before and
// after would compile and silently reverse each change.
struct Case {
    std::string name;
    nlohmann::json before;
    nlohmann::json after;
};

// A picture of n elements; element `changed` says `value`, and `extra`
// elements are put in before element `at`.
inline std::string Picture(int n, int changed = -1, const std::string& value = "", int at = -1,
                           int extra = 0) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"200\">\n";
    for (int i = 0; i < n; ++i) {
        // With the default of -1 this never matches. Picture(60, -1, "", 40, 4) puts four
        // polylines between elements 39 and 40, the first from x 20.5 to 23.5 and the last from
        // 23.5 to 26.5.
        if (i == at) {
            for (int k = 0; k < extra; ++k) {
                svg += "<polyline points=\"" + std::to_string(20 + k) + ".5,40.5 " +
                       std::to_string(23 + k) + ".5,41.5\" stroke=\"#ff0000\"/>\n";
            }
        }
        svg += "<text x=\"" + std::to_string(10 * i) + "\" y=\"20\" font-size=\"11px\">" +
               (i == changed ? value : "Value " + std::to_string(i) + " \xC2\xB5mol") + "</text>\n";
    }
    return svg + "</svg>";
}

// Rows numbered from first, with only number 5 selected. Rows(10, 60) and Rows(13, 60) share rows
// 13 to 69, so a scroll by three drops three rows in front and adds three at the end.
inline nlohmann::json Rows(int first, int count) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) {
        rows.push_back({{"i", i},
                        {"cells", {std::to_string(i), "09:0" + std::to_string(i % 10) + ":12"}},
                        {"selected", i == 5}});
    }
    return rows;
}

inline std::vector<Case> Named() {
    using nlohmann::json;
    // Characters of two, four and three bytes, so offsets differ by how they are counted: this
    // prefix is 17 bytes but 12 UTF-16 units. The literals are split because a C or b straight
    // after a \x escape would be read as another hex digit.
    const std::string unicode =
        "T\xC2\xB0"
        "C \xF0\x9D\x9C\x87mol \xE2\x86\x92 ";
    return {
        {"a value in a picture", {{"svg", Picture(60)}}, {{"svg", Picture(60, 31, "412.7")}}},
        {"a trace grows", {{"svg", Picture(60)}}, {{"svg", Picture(60, -1, "", 40, 4)}}},
        {"a value and new segments",
         {{"svg", Picture(60)}},
         {{"svg", Picture(60, 12, "x", 40, 4)}}},
        {"a text beyond ASCII changes after others",
         {{"text", unicode + std::string(80, 'a') +
                       "\xC2\xB5"
                       "b"}},
         {{"text", unicode + std::string(80, 'a') +
                       "\xC3\xA9"
                       "b"}}},
        {"rows scroll by three", {{"rows", Rows(10, 60)}}, {{"rows", Rows(13, 60)}}},
        {"a row changes in place",
         {{"rows", Rows(0, 30)}},
         [] {
             json j = {{"rows", Rows(0, 30)}};
             // Row 7 starts out unselected, so this flips one value and leaves the number of rows
             // alone.
             j["rows"][7]["selected"] = true;
             return j;
         }()},
        {"keys come and go, with / and ~ in them",
         {{"a/b", 1}, {"c~d", 2}, {"keep", {{"x", 1}}}},
         {{"c~d", 3}, {"e", 4}, {"keep", {{"x", 1}, {"y", nullptr}}}}},
        {"a type changes", {{"x", "text"}}, {{"x", {1, 2}}}},
        {"the whole document", 1, {{"a", 1}}},
        {"a picture drawn anew",
         {{"svg", Picture(600)}},
         [] {
             // Each of the 600 elements has y="20", which turns into "25", so the edits run
             // through the whole text while its length stays the same.
             std::string svg = Picture(600);
             for (char& c : svg) {
                 if (c == '0') {
                     c = '5';
                 }
             }
             return json{{"svg", svg}};
         }()},
        {"an element goes",
         {{"windows", {{{"h", 1}}, {{"h", 2}}, {{"h", 3}}}}},
         {{"windows", {{{"h", 1}}, {{"h", 3}}}}}},
    };
}

// A random state: objects, arrays and texts (pictures among them) a few
// levels deep.
inline nlohmann::json RandomValue(std::mt19937& random, int depth) {
    using nlohmann::json;
    // Kinds 4 to 6 are the arrays and objects. Past depth 2 only 0 to 3 can be drawn, which is
    // what ends the recursion.
    std::uniform_int_distribution<int> pick(0, depth > 2 ? 3 : 6);
    switch (pick(random)) {
        case 0:
            return static_cast<int>(random() % 1000);
        case 1:
            return random() % 2 == 0;
        case 2:
            // The changed index may lie past the last element, as with 3 elements and index 7; the
            // picture then keeps its standard texts.
            return Picture(static_cast<int>(random() % 12), static_cast<int>(random() % 12),
                           std::to_string(random() % 100));
        case 3: {
            // Each piece holds whole characters, so any sequence of them is valid UTF-8, which
            // dump() needs in order not to throw.
            static const char* const kPieces[] = {
                "a", "\xC2\xB0", "<b>", "\n", "\xF0\x9F\x98\x80", "xyz", "~/"};
            std::string text;
            for (int i = static_cast<int>(random() % 12); i > 0; --i) {
                text += kPieces[random() % 7];
            }
            return text;
        }
        case 4:
        case 5: {
            json array = json::array();
            for (int i = static_cast<int>(random() % 6); i > 0; --i) {
                array.push_back(RandomValue(random, depth + 1));
            }
            return array;
        }
        default: {
            json object = json::object();
            for (int i = static_cast<int>(random() % 5); i > 0; --i) {
                // Keys can repeat, and a later value then replaces the earlier one, so the object
                // may end up smaller than the count drawn. The "/~" ending brings in the
                // characters that JSON Pointer escapes.
                object["k" + std::to_string(random() % 8) + (random() % 4 == 0 ? "/~" : "")] =
                    RandomValue(random, depth + 1);
            }
            return object;
        }
    }
}

// A few changes to a value: items change, come and go, texts are edited.
inline nlohmann::json Mutate(std::mt19937& random, nlohmann::json value) {
    using nlohmann::json;
    // One time in four a filled object skips this branch and is replaced whole at the end, as an
    // empty one always is.
    if (value.is_object() && !value.empty() && random() % 4 != 0) {
        auto it = value.begin();
        std::advance(it, static_cast<long>(random() % value.size()));
        switch (random() % 3) {
            case 0:
                value.erase(it);
                break;
            case 1:
                it.value() = Mutate(random, it.value());
                break;
            default:
                // These keys start with "n" and so never hit a "k" key from RandomValue, but they
                // can overwrite one added by an earlier change.
                value["n" + std::to_string(random() % 5)] = RandomValue(random, 2);
        }
        return value;
    }
    if (value.is_array() && !value.empty() && random() % 4 != 0) {
        const size_t at = random() % value.size();
        switch (random() % 3) {
            case 0:
                value.erase(value.begin() + static_cast<long>(at));
                break;
            case 1:
                value[at] = Mutate(random, value[at]);
                break;
            default:
                // Goes in before an existing item, so an array never grows at its very end here.
                value.insert(value.begin() + static_cast<long>(at), RandomValue(random, 2));
        }
        return value;
    }
    if (value.is_string() && random() % 2 == 0) {
        std::string text = value.get<std::string>();
        const size_t at = text.empty() ? 0 : random() % text.size();
        // On a character's first byte, so the text stays UTF-8.
        size_t start = at;
        // Bytes of the form 10xxxxxx continue a character. In a lone degree sign (C2 B0), an
        // offset of 1 steps back to 0.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        text.insert(start, random() % 2 ? "\xE2\x82\xAC" : "q");
        return text;
    }
    return RandomValue(random, 1);
}

inline std::vector<Case> All(int randomCases = 400) {
    std::vector<Case> cases = Named();
    std::mt19937 random(20260101);
    for (int i = 0; i < randomCases; ++i) {
        nlohmann::json before = RandomValue(random, 0);
        nlohmann::json after = before;
        // Counts down to zero inclusive, so a draw of 0 to 3 gives one to four changes. They may
        // still leave the value as it was, for instance when true is replaced by true.
        for (int k = static_cast<int>(random() % 4); k >= 0; --k) {
            after = Mutate(random, after);
        }
        cases.push_back({"random " + std::to_string(i), std::move(before), std::move(after)});
    }
    return cases;
}

}  // namespace state_diff_cases
