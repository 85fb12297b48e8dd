#include "app/CControlRegistry.h"

void RegisterBuiltInControls(CControlRegistry& /*registry*/) {
    // Each control registers its factory here once its library is part of the
    // build; until then the main window runs with an empty proxy in its place.
}
