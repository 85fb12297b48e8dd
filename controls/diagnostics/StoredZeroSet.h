#pragma once

// One of the analyser's seven stored zero sets, as a D1 zero-set line gives
// it.
struct StoredZeroSet {
    float fRZH = 0.0f;  // reference H2O
    float fAZH = 0.0f;  // analysis H2O
    float fRZC = 0.0f;  // reference CO2
    float fAZC = 0.0f;  // analysis CO2
    int iMonth = 0;
    int iDay = 0;
    int iHour = 0;
};
