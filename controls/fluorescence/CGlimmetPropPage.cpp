/*
 * Builds the dialog from its resource and adds nothing more.
 */
#include "controls/fluorescence/CGlimmetPropPage.h"

#include "resources/dialogs/GlimmetDialogs.h"

CGlimmetPropPage::CGlimmetPropPage(platform::Window* parent)
    : platform::Dialog(res::dialogs::GlimmetPropPage(), parent) {}
