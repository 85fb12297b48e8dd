#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Canvas.h"

// The readings and results of one LED light-unit tuning, and the panel that
// shows them (in the graph while tuning runs, and in the results dialog).
class CLedTuneResults {
public:
    struct Reading {
        int16_t AD = 0;
        int16_t PAR = 0;  // µmol/m²/s
    };

    static constexpr int kFirstCapacity = 18;
    static constexpr int kGrowBy = 3;
    static constexpr int kLightStandard = 1;
    static constexpr int kLightArabidopsis = 3;
    static constexpr int kLightNone = 999;  // a cuvette without light unit
    static constexpr float kFailedLEDC = 999.0f;
    static constexpr int kEdge = 2;  // the system's 3-D edge height

    CLedTuneResults();

    // Clears the readings and results; light type, title and expected unit stay.
    void Reset();
    // Adds a reading; number 0 starts a new tuning. 1, or 0 when out of memory.
    int AddReading(int iCount, int iType, int iAD, int iPAR, int iStatus);
    void SetResults(float fLEDA, float fLEDB, float fLEDC);
    void SetRequestValues(int iProbePresent, int iStatus);
    void SetExpectedLightUnit(int iType) { m_iExpectedLightUnit = iType; }

    bool HasFailed() const { return m_fLEDC == kFailedLEDC; }
    bool HasResults() const { return m_bResults; }
    int GetCount() const { return m_iCount; }
    int GetCapacity() const { return m_iCapacity; }
    const Reading& GetReading(int i) const { return m_pPoints[static_cast<size_t>(i)]; }
    int GetLightType() const { return m_iLightType; }
    const std::string& GetTitle() const { return m_szTitle; }
    int GetLastPAR() const { return m_iLastPAR; }
    int GetLastStatus() const { return m_iLastStatus; }
    int GetProbePresent() const { return m_iProbePresent; }
    int GetStatus() const { return m_iStatus; }
    int GetExpectedLightUnit() const { return m_iExpectedLightUnit; }
    float GetScaleMax() const { return m_fScaleMax; }
    float GetGridSteps() const { return m_fGridSteps; }
    float GetLEDA() const { return m_fLEDA; }
    float GetLEDB() const { return m_fLEDB; }
    float GetLEDC() const { return m_fLEDC; }

    // The texts the panel shows.
    std::string TitleLine() const;
    std::string ExpectedUnitLine() const;

    // Where the panel is drawn. In the results dialog its value labels lie
    // left of the plot and the ADs above it. In the graph the host lays its
    // panels over the graph's top left, below the header: there the labels
    // lie right of the plot and the ADs below it, as the time plot keeps its
    // own, and a message stands in the middle.
    enum class Place { Dialog, Graph };

    // Draws the panel into r.
    void DrawPanel(platform::Canvas& dc, const platform::Rect& r,
                   Place place = Place::Dialog) const;

private:
    bool Grow(int iCapacity);
    void DrawEmptyPanel(platform::Canvas& dc, const platform::Rect& r, Place place) const;
    void DrawReadings(platform::Canvas& dc, platform::Size size, Place place) const;

    std::unique_ptr<Reading[]> m_pPoints;
    int m_iCount = 0;
    int m_iCapacity = 0;
    int m_iLightType = -1;
    std::string m_szTitle;
    int m_iLastPAR = 0;
    int m_iLastStatus = -1;
    float m_fLEDA = 0;
    float m_fLEDB = 0;
    float m_fLEDC = 0;
    bool m_bResults = false;
    int m_iProbePresent = -1;
    int m_iStatus = -1;
    int m_iExpectedLightUnit = -1;
    float m_fScaleMax = 2000;
    float m_fGridSteps = 10;
};
