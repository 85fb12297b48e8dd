#pragma once

#include <string>

#include "platform/ui/ListView.h"

// The two-column lists of the fluorescence module's information.
namespace kfllist {

// The framework's request to size a column to its contents and heading.
inline constexpr int kAutoSizeUseHeader = -2;
inline constexpr int kInitialWidth = 35;

inline void InsertColumns(platform::ListView& list, const std::string& heading) {
    list.InsertColumn(0, "", platform::LVCFMT_LEFT, kInitialWidth);
    list.InsertColumn(1, heading, platform::LVCFMT_LEFT, kInitialWidth);
}

inline void AddRow(platform::ListView& list, const std::string& name, const std::string& value) {
    const int item = list.InsertItem(list.GetItemCount(), name);
    list.SetItemText(item, 1, value);
}

inline void FitColumns(platform::ListView& list) {
    list.SetColumnWidth(0, kAutoSizeUseHeader);
    list.SetColumnWidth(1, kAutoSizeUseHeader);
}

}  // namespace kfllist
