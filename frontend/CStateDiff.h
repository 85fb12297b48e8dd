#pragma once

#include <nlohmann/json.hpp>

// What changed from one state of the page to the next, as operations that
// the page applies in order (web/state.js does the same as Apply):
//   {"op":"replace","path":P,"value":V}  the value at P becomes V ("" : all)
//   {"op":"add","path":P,"value":V}      an object gets the key P
//   {"op":"remove","path":P}             an object loses the key P
//   {"op":"splice","path":P,"at":A,"del":D,"value":V}
//       the string or array at P loses D items from A, and V's items
//       (V is a string for a string, an array for an array) go there;
//       a string counts in UTF-16 code units, as the page's strings do.
// Paths are JSON Pointers. A painted control's picture changes in a few of
// its elements from one analyser line to the next (a value, a new segment of
// a trace): the operations carry those elements, not the picture.
class CStateDiff {
public:
    // Strings shorter than this are replaced whole.
    static constexpr size_t kSpliceFrom = 48;
    // The alignment of two sequences gives up beyond this many differences:
    // the part between their common ends is sent whole.
    static constexpr int kMaxEdits = 400;

    static nlohmann::json Diff(const nlohmann::json& before, const nlohmann::json& after);
    // Applies the operations to doc as the page does; false (doc partly
    // changed) when one does not fit it.
    static bool Apply(nlohmann::json& doc, const nlohmann::json& ops);
};
