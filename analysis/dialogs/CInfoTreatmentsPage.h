#pragma once

#include <cstdint>
#include <string>

#include "analysis/model/CDataSession.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"

// The Treatments page of the Information dialog: the session's treatment
// blocks in a box, and the treatments of the chosen block with their record
// counts. While a recalculation passes the session it shows where it is.
class CInfoTreatmentsPage : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2018;
    static constexpr uint32_t kIdBlocks = 2094;
    static constexpr uint32_t kIdText = 2078;
    static constexpr uint32_t kIdList = 2085;

    explicit CInfoTreatmentsPage(platform::Window* parent);
    // The least height in pixels that shows every control of the page whole,
    // its lists at their least height.
    static int LeastHeight();

    void Fill(const CDataSession& session, int batchLevel, int levelRepeat);
    int GetSelectedBlock() const { return m_selectedBlock; }

    platform::ComboBox& Blocks() { return m_blocks; }
    platform::ListView& List() { return m_list; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void FillList(const CTrtBlockItem& block);
    void OnBlockChanged();
    void OnSize(int cx, int cy);

    platform::ComboBox m_blocks;
    platform::ListView m_list;
    std::string m_text;
    int m_selectedBlock = 0;
};
