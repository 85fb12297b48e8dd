/*
 * Works out how one JSON value turns into the next as a short list of operations, and applies such
 * a list to a document. DiffValue walks both values side by side and appends to one list; arrays
 * and long strings go through Align, which finds the runs that differ between their common ends.
 * Array and string changes gather in a list of their own first, so that they can give way to one
 * replace when they say more than the new value. Positions count in the value as the earlier
 * operations left it, so ApplyOne must be given them in their order.
 */
#include "frontend/CStateDiff.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Text.h"

using nlohmann::json;

namespace {

// A run that differs: items [a0, a1) of the old sequence give way to items
// [b0, b1) of the new one.
struct Hunk {
    // Either side may be empty: a0 == a1 only inserts, b0 == b1 only removes.
    size_t a0, a1, b0, b1;
};

// The differing runs of two sequences of n and m items, in order, by the
// shortest edit script (Myers); one run over everything when the sequences
// differ in more than kMaxEdits items.
std::vector<Hunk> Align(size_t n, size_t m, const std::function<bool(size_t, size_t)>& same) {
    // The diagonals run from -limit to limit, and each one looks at its neighbours, k - 1 and k +
    // 1. The offset and the two extra places keep those inside v: with limit 2, offset is 3 and v
    // has the indices 0 to 6.
    const int limit = static_cast<int>(std::min<size_t>(n + m, CStateDiff::kMaxEdits));
    const int offset = limit + 1;
    std::vector<int> v(static_cast<size_t>(2 * limit + 3), 0);
    std::vector<std::vector<int>> trace;
    const int ni = static_cast<int>(n);
    const int mi = static_cast<int>(m);
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        // The copy is v before round d, that is, what d - 1 edits reached. The walk back needs
        // exactly this to find where each round came from.
        trace.push_back(v);
        // Diagonal k holds the points with x - y == k. Each edit moves to a neighbouring diagonal,
        // so after d edits only every second one can be reached.
        for (int k = -d; k <= d; k += 2) {
            // Takes the neighbour that got further. From k + 1 the step inserts an item of the new
            // sequence (x stays, y grows); from k - 1 it removes an old one (x grows). This may
            // step past the end of a sequence, which the loop below tests before it calls same.
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                        ? v[offset + k + 1]
                        : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < ni && y < mi && same(static_cast<size_t>(x), static_cast<size_t>(y))) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= ni && y >= mi) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        return {{0, n, 0, m}};
    }
    // Back from the end: the pairs that match, last first.
    std::vector<std::pair<size_t, size_t>> matches;
    int x = ni;
    int y = mi;
    // Walks from the end to the start, one round at a time, and collects the matching pairs that
    // each round ran through.
    for (int d = found; d >= 0; --d) {
        const std::vector<int>& at = trace[static_cast<size_t>(d)];
        const int k = x - y;
        // The same test as in the forward pass, on the same values. The two must stay alike, or
        // the walk back leaves the path that was found.
        const int prevK =
            (k == -d || (k != d && at[offset + k - 1] < at[offset + k + 1])) ? k + 1 : k - 1;
        // Round 0 has no edit before it: its matches start at the beginning of both sequences.
        const int prevX = d == 0 ? 0 : at[offset + prevK];
        const int prevY = d == 0 ? 0 : prevX - prevK;
        // What is left between this stretch and the previous point is the one edit of the round,
        // which gives no pair.
        while (x > prevX && y > prevY) {
            --x;
            --y;
            matches.emplace_back(static_cast<size_t>(x), static_cast<size_t>(y));
        }
        x = prevX;
        y = prevY;
    }
    std::reverse(matches.begin(), matches.end());
    std::vector<Hunk> hunks;
    size_t a = 0;
    size_t b = 0;
    // The gaps between matching pairs are the runs, so edits next to each other become one run.
    // Matches (0,0) and (3,1) of sequences with 4 and 2 items give {1, 3, 1, 1}: two old items go,
    // none comes.
    for (const auto& [i, j] : matches) {
        if (i > a || j > b) {
            hunks.push_back({a, i, b, j});
        }
        a = i + 1;
        b = j + 1;
    }
    // What follows the last match, or everything when nothing matched.
    if (a < n || b < m) {
        hunks.push_back({a, n, b, m});
    }
    return hunks;
}

// A key as one step of a JSON Pointer: "a/b~c" becomes "a~1b~0c". Going character by character
// keeps the "~" of a new "~1" from being escaped again.
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// In UTF-8 the second and later bytes of a character have the top bits 10, so they lie from 0x80
// to 0xBF.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// UTF-16 code units of valid UTF-8 text.
size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!IsContinuation(c)) {
            // A lead byte from 0xF0 starts a four-byte character, above U+FFFF, which takes a
            // surrogate pair in UTF-16. Continuation bytes add nothing.
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// The elements of a picture (each from one "<" to the next) or a text's
// lines: the items that stay or change between two versions.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t start = 0;
    // Starting at 1 keeps an opening "<" from cutting off an empty token. The tokens together
    // cover the whole text: "a\nb<i>" gives "a\n", "b" and "<i>". They point into the text, which
    // must outlive them.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '<' || text[i - 1] == '\n') {
            tokens.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    if (start < text.size()) {
        tokens.push_back(text.substr(start));
    }
    return tokens;
}

// DiffArray and DiffValue call each other.
void DiffValue(const std::string& path, const json& a, const json& b, json& ops);

json Replace(const std::string& path, const json& value) {
    return {{"op", "replace"}, {"path", path}, {"value", value}};
}

void DiffString(const std::string& path, const std::string& a, const std::string& b, json& ops) {
    // Only the new text's length counts, as that is what a replace would carry. Splices count
    // UTF-16 units, which can be derived from valid UTF-8 only.
    if (b.size() < CStateDiff::kSpliceFrom || !platform::IsValidUtf8(a) ||
        !platform::IsValidUtf8(b)) {
        ops.push_back(Replace(path, b));
        return;
    }
    const std::vector<std::string_view> ta = Tokens(a);
    const std::vector<std::string_view> tb = Tokens(b);
    // The common ends first: the alignment then looks at what lies between.
    size_t head = 0;
    while (head < ta.size() && head < tb.size() && ta[head] == tb[head]) {
        ++head;
    }
    // The tail takes only what the head left over. For "x", "x" against a single "x" the head is 1
    // and the tail 0, so no token is counted twice.
    size_t tail = 0;
    while (tail < ta.size() - head && tail < tb.size() - head &&
           ta[ta.size() - 1 - tail] == tb[tb.size() - 1 - tail]) {
        ++tail;
    }
    std::vector<size_t> ha;
    std::vector<size_t> hb;
    const std::hash<std::string_view> hash;
    for (size_t i = head; i < ta.size() - tail; ++i) {
        ha.push_back(hash(ta[i]));
    }
    for (size_t i = head; i < tb.size() - tail; ++i) {
        hb.push_back(hash(tb[i]));
    }
    // Unequal hashes settle a pair without looking at its text; equal ones still need the
    // comparison, since different tokens may share a hash.
    const std::vector<Hunk> hunks = Align(ha.size(), hb.size(), [&](size_t i, size_t j) {
        return ha[i] == hb[j] && ta[head + i] == tb[head + j];
    });
    // Where each token begins in its text.
    const auto starts = [](const std::vector<std::string_view>& tokens, const std::string& text) {
        std::vector<size_t> at;
        at.reserve(tokens.size() + 1);
        for (const std::string_view& t : tokens) {
            at.push_back(static_cast<size_t>(t.data() - text.data()));
        }
        // The text's end as one more entry: a run that ends with the last token, or an empty run
        // behind it, has a place too.
        at.push_back(text.size());
        return at;
    };
    const std::vector<size_t> sa = starts(ta, a);
    const std::vector<size_t> sb = starts(tb, b);
    json own = json::array();
    size_t size = 0;
    // The text before a run is already the new one when its splice applies.
    size_t doneBytes = 0;
    // The UTF-16 length of b up to doneBytes. Carried along, it lets each run count only the text
    // since the one before.
    size_t doneUnits = 0;
    for (const Hunk& h : hunks) {
        // Align saw only the middle part: adding head gives the token's index, and sa and sb turn
        // that into a byte position.
        size_t oa = sa[head + h.a0];
        size_t ob = sa[head + h.a1];
        size_t na = sb[head + h.b0];
        size_t nb = sb[head + h.b1];
        // Within the run, only the characters that differ.
        size_t p = 0;
        while (oa + p < ob && na + p < nb && a[oa + p] == b[na + p]) {
            ++p;
        }
        // Equal bytes may end inside a character. For "é" (C3 A9) against "è" (C3 A8) p is 1, and
        // going back to 0 makes the splice take the whole character.
        while (p > 0 && ((na + p < nb && IsContinuation(b[na + p])) ||
                         (oa + p < ob && IsContinuation(a[oa + p])))) {
            --p;
        }
        oa += p;
        na += p;
        size_t s = 0;
        // The range tests use oa and na as already moved, so the common end never overlaps the
        // common beginning.
        while (oa + s < ob && na + s < nb && a[ob - 1 - s] == b[nb - 1 - s]) {
            ++s;
        }
        // The kept end must begin with a whole character as well, in both texts.
        while (s > 0 && (IsContinuation(b[nb - s]) || IsContinuation(a[ob - s]))) {
            --s;
        }
        ob -= s;
        nb -= s;
        doneUnits += Utf16Length(std::string_view(b).substr(doneBytes, na - doneBytes));
        doneBytes = na;
        // Here "at" counts in the new text, which already stands before this run, while "del"
        // counts in the old text, which still stands from here on.
        json op = {{"op", "splice"},
                   {"path", path},
                   {"at", doneUnits},
                   {"del", Utf16Length(std::string_view(a).substr(oa, ob - oa))},
                   {"value", b.substr(na, nb - na)}};
        // An estimate: the new text and the path, with a fixed amount for each operation.
        size += nb - na + path.size() + 48;
        own.push_back(std::move(op));
    }
    // Nothing has gone into ops so far, so the splices can be dropped for one replace.
    if (size >= b.size()) {
        ops.push_back(Replace(path, b));
        return;
    }
    for (json& op : own) {
        ops.push_back(std::move(op));
    }
}

void DiffArray(const std::string& path, const json& a, const json& b, json& ops) {
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        ++head;
    }
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    if (head == a.size() && head == b.size()) {
        return;
    }
    std::vector<size_t> ha;
    std::vector<size_t> hb;
    const std::hash<json> hash;
    for (size_t i = head; i < a.size() - tail; ++i) {
        ha.push_back(hash(a[i]));
    }
    for (size_t i = head; i < b.size() - tail; ++i) {
        hb.push_back(hash(b[i]));
    }
    // As with strings, the hash only spares deep comparisons: equality decides.
    const std::vector<Hunk> hunks = Align(ha.size(), hb.size(), [&](size_t i, size_t j) {
        return ha[i] == hb[j] && a[head + i] == b[head + j];
    });
    json own = json::array();
    for (const Hunk& h : hunks) {
        // Counts in the new array, because everything before this run is already new when the
        // operation applies. From [1,2,3,4] to [2,3,5,6,4] the first splice removes one item at 0,
        // the second inserts 5 and 6 at 2.
        const size_t at = head + h.b0;
        if (h.a1 - h.a0 == h.b1 - h.b0) {
            // Changed in place: each item's own changes.
            for (size_t k = 0; k < h.a1 - h.a0; ++k) {
                DiffValue(path + "/" + std::to_string(at + k), a[head + h.a0 + k],
                          b[head + h.b0 + k], own);
            }
            continue;
        }
        json items = json::array();
        for (size_t j = h.b0; j < h.b1; ++j) {
            items.push_back(b[head + j]);
        }
        own.push_back({{"op", "splice"},
                       {"path", path},
                       {"at", at},
                       {"del", h.a1 - h.a0},
                       {"value", std::move(items)}});
    }
    // Many small changes can say more than the array itself.
    if (own.size() > 8 && own.dump().size() >= b.dump().size()) {
        ops.push_back(Replace(path, b));
        return;
    }
    for (json& op : own) {
        ops.push_back(std::move(op));
    }
}

void DiffValue(const std::string& path, const json& a, const json& b, json& ops) {
    // Deep equality ends the descent, so unchanged branches give no operations.
    if (a == b) {
        return;
    }
    if (a.type() != b.type()) {
        ops.push_back(Replace(path, b));
    } else if (a.is_object()) {
        // From {"a":1,"b":2} to {"b":3,"c":4} this gives a remove of /a, a replace at /b and an
        // add of /c.
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) {
                ops.push_back({{"op", "remove"}, {"path", path + "/" + Escape(it.key())}});
            }
        }
        for (auto it = b.begin(); it != b.end(); ++it) {
            const std::string child = path + "/" + Escape(it.key());
            auto old = a.find(it.key());
            if (old == a.end()) {
                ops.push_back({{"op", "add"}, {"path", child}, {"value", it.value()}});
            } else {
                DiffValue(child, *old, it.value(), ops);
            }
        }
    } else if (a.is_array()) {
        DiffArray(path, a, b, ops);
    } else if (a.is_string()) {
        DiffString(path, a.get_ref<const std::string&>(), b.get_ref<const std::string&>(), ops);
    } else {
        ops.push_back(Replace(path, b));
    }
}

// UTF-16 for the string splices, as the page counts.
std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t code = length == 1   ? c
                        : length == 2 ? c & 0x1F
                        : length == 3 ? c & 0x0F
                                      : c & 0x07;
        // The bound on i + k keeps the reading inside a text that ends within a character.
        for (size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D and
        // whose lower ten give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return out;
}

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        // Joins a pair again and steps over its second unit: D83D and DE00 give U+1F600.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        // The lead byte holds the highest bits and tells the length, each further byte holds six
        // bits: U+00E9 becomes C3 A9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Carries out one operation in place. Each refusal comes before this operation has changed
// anything, so doc then holds the work of the operations before it.
bool ApplyOne(json& doc, const json& op) {
    const std::string kind = op.value("op", "");
    const std::string path = op.value("path", "");
    if (!op.contains("value") && kind != "remove") {
        return false;
    }
    // The root has no parent to be written through, so it is replaced here.
    if (path.empty() && kind == "replace") {
        doc = op["value"];
        return true;
    }
    json::json_pointer pointer(path);
    if (kind == "splice") {
        // Diff builds both numbers from size_t, so they are unsigned; a negative number is
        // refused.
        if (!doc.contains(pointer) || !op["at"].is_number_unsigned() ||
            !op["del"].is_number_unsigned()) {
            return false;
        }
        json& target = doc[pointer];
        const size_t at = op["at"].get<size_t>();
        const size_t del = op["del"].get<size_t>();
        if (target.is_string() && op["value"].is_string()) {
            std::u16string text = ToUtf16(target.get<std::string>());
            // A position equal to the length is allowed with nothing to delete: it appends.
            if (at + del > text.size()) {
                return false;
            }
            text.replace(at, del, ToUtf16(op["value"].get<std::string>()));
            target = ToUtf8(text);
            return true;
        }
        if (target.is_array() && op["value"].is_array()) {
            if (at + del > target.size()) {
                return false;
            }
            // The new items go in before item "at", and the next "del" old ones are left out:
            // [1,2,3,4] with at 1, del 2 and value [9] becomes [1,9,4].
            json items = json::array();
            for (size_t i = 0; i < target.size(); ++i) {
                if (i == at) {
                    for (const json& item : op["value"]) {
                        items.push_back(item);
                    }
                }
                if (i < at || i >= at + del) {
                    items.push_back(target[i]);
                }
            }
            // The loop never gets to this position, so an append, also one to an empty array,
            // happens here.
            if (at == target.size()) {
                for (const json& item : op["value"]) {
                    items.push_back(item);
                }
            }
            target = std::move(items);
            return true;
        }
        return false;
    }
    if (path.empty()) {
        return false;
    }
    json::json_pointer parentPointer = pointer.parent_pointer();
    if (!doc.contains(parentPointer)) {
        return false;
    }
    json& parent = doc[parentPointer];
    const std::string last = pointer.back();
    // By index an array item can only be replaced; items come and go through splices.
    if (parent.is_array()) {
        if (kind != "replace" || !doc.contains(pointer)) {
            return false;
        }
        doc[pointer] = op["value"];
        return true;
    }
    if (!parent.is_object()) {
        return false;
    }
    if (kind == "remove") {
        return parent.erase(last) == 1;
    }
    // An add may also overwrite a key that is there, while a replace needs the key to exist.
    if (kind == "add" || (kind == "replace" && parent.contains(last))) {
        parent[last] = op["value"];
        return true;
    }
    return false;
}

}  // namespace

// Equal states give an empty list, which Apply takes as nothing to do.
json CStateDiff::Diff(const json& before, const json& after) {
    json ops = json::array();
    DiffValue("", before, after, ops);
    return ops;
}

bool CStateDiff::Apply(json& doc, const json& ops) {
    if (!ops.is_array()) {
        return false;
    }
    // Later positions build on earlier operations, so the first one that does not fit ends the
    // run.
    for (const json& op : ops) {
        if (!op.is_object() || !ApplyOne(doc, op)) {
            return false;
        }
    }
    return true;
}
