/*
 * Grades a sensor count by testing nested bands from the inside out, so 561 gives 1, 562 gives
 * 9999 and 612 gives 0.
 */
#include "controls/diagnostics/CAdCountCheck.h"

int CAdCountCheck::Check(int count) {
    if (count == 0) {
        return 1;
    }
    if (count >= 1023) {
        return 0;
    }
    if (count >= 463 && count <= 561) {
        return 1;
    }
    if (count >= 413 && count <= 611) {
        return 9999;
    }
    return 0;
}
