#pragma once

#include <cstdint>
#include <vector>

#include "analysis/model/CDataSession.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"

// The Recording page of the Information dialog: how the session was
// recorded and, for response and batch-response recordings, its response
// blocks, batch levels, level repeats and levels with each level's set
// points and record counts. While a recalculation passes the session the
// page shows where it stands and takes no choices.
class CInfoRecordingPage : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2017;
    static constexpr uint32_t kIdDescription = 1066;
    static constexpr uint32_t kIdSetPoints = 2087;
    static constexpr uint32_t kIdBatchLevels = 1003;
    static constexpr uint32_t kIdLevelRepeats = 1004;
    static constexpr uint32_t kIdResponses = 1002;
    static constexpr uint32_t kIdLevels = 1001;

    explicit CInfoRecordingPage(platform::Window* parent);
    // The least height in pixels that shows every control of the page whole,
    // its lists at their least height.
    static int LeastHeight();

    void Fill(const CDataSession& session);
    int GetBatchLevel() const { return m_batchLevel; }
    int GetLevelRepeat() const { return m_levelRepeat; }
    int GetLevel() const { return m_level; }
    int GetResponseBlock() const { return m_responseBlock; }

    platform::ListView& Description() { return m_description; }
    platform::ListView& SetPoints() { return m_setPoints; }
    platform::ComboBox& BatchLevels() { return m_batchLevels; }
    platform::ComboBox& LevelRepeats() { return m_levelRepeats; }
    platform::ComboBox& Responses() { return m_responses; }
    platform::ListView& Levels() { return m_levels; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ShowLevels(const std::vector<CResponseLevelItem>& levels);
    void SetPoint(int row, const char* label, const std::string& value);
    void OnLevelChanged(platform::NMHDR& hdr);
    void OnBoxChanged(platform::ComboBox& box, int& index, int code);
    void Post(int code, int value);
    void OnSize(int cx, int cy);

    platform::ListView m_description;
    platform::ListView m_setPoints;
    platform::ComboBox m_batchLevels;
    platform::ComboBox m_levelRepeats;
    platform::ComboBox m_responses;
    platform::ListView m_levels;
    int m_batchLevel = 0;
    int m_levelRepeat = 0;
    int m_level = 0;
    int m_responseBlock = 0;
    // Set while the page selects rows itself.
    bool m_filling = false;
};
