#pragma once

// The state of an analogue-to-digital count of a sensor: 1 in range (or no
// sensor, count 0), 9999 near the limits, 0 out of range or at full scale.
class CAdCountCheck {
public:
    static int Check(int count);
};
