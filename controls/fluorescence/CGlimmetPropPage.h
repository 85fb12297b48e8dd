#pragma once

#include "platform/ui/Dialog.h"

// The control's property page: it has nothing to set and exchanges no data.
class CGlimmetPropPage : public platform::Dialog {
public:
    explicit CGlimmetPropPage(platform::Window* parent);
};
