/*
 * Tests the narrow band before the wide one around it, so 95 grades as in range and 94.9 as near
 * the limits.
 */
#include "controls/diagnostics/CFlowCheck.h"

#include "controls/diagnostics/CValueStatic.h"

int CFlowCheck::Check(float fFlow) {
    if (fFlow >= 95 && fFlow <= 105) {
        return CValueStatic::kInRange;
    }
    if (fFlow >= 90 && fFlow <= 110) {
        return CValueStatic::kNearLimits;
    }
    return CValueStatic::kOutOfRange;
}
