#pragma once

#include <functional>
#include <string>

#include "analysis/dialogs/TabrixExports.h"

namespace platform {
class Ui;
}

// The analysis library's exported functions as the main window calls them
// (linked at load time); tests put their own in.
struct TabrixCalls {
    std::function<void(const char*, std::string*, const char*)> DoRecalculation =
        TabrixDll_DoRecalculation;
    std::function<void(const char*, std::string*, const char*, int, const char*)> DoExport =
        TabrixDll_DoExport;
    std::function<void(std::string*, const char*, int, std::string*, int*, int*, int, int)>
        DoQuickCheck = TabrixDll_DoQuickCheck;
    // Which user interface the library shows its dialogs in (nullptr: none).
    std::function<void(platform::Ui*)> UseUi = TabrixDll_UseUi;
};
