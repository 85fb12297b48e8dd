#pragma once

// The state of a flow in mls/min: 1 in range (95 to 105), 9999 near the
// limits (90 to 110), 0 out of range.
class CFlowCheck {
public:
    static int Check(float fFlow);
};
