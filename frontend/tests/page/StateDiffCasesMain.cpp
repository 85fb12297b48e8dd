// Prints the state diff's cases with their operations, one JSON document a
// line, for the page's own test of applying them (page_applies_changes.mjs).
#include <iostream>

#include "frontend/CStateDiff.h"
#include "frontend/tests/StateDiffCases.h"

int main() {
    for (const auto& c : state_diff_cases::All()) {
        const nlohmann::json line = {{"name", c.name},
                                     {"before", c.before},
                                     {"after", c.after},
                                     {"ops", CStateDiff::Diff(c.before, c.after)}};
        std::cout << line.dump() << '\n';
    }
    return 0;
}
