#pragma once

#include <cstdint>
#include <string>

#include "filerepair/CFileDetailsTree.h"
#include "platform/ui/Dialog.h"

// The modal dialog of a details view: its tree fills the client area and
// the caption names the kind of file. It has no buttons; Escape or the close
// box end it.
class CFileDetailsDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2007;
    static constexpr uint32_t kIdTree = 2024;
    // A work area this wide or narrower gets the whole screen.
    static constexpr int kSmallWorkArea = 640;

    explicit CFileDetailsDlg(platform::Ui& ui);

    void SetTreatment(const std::string& file, const uint8_t* head, const uint8_t* items) {
        m_Tree.SetTreatment(file, head, items);
    }
    void SetResponse(const std::string& file, const uint8_t* response) {
        m_Tree.SetResponse(file, response);
    }
    void SetParameters(const std::string& file, const uint8_t* set, const std::string& appFolder) {
        m_Tree.SetParameters(file, set, appFolder);
    }
    void SetBatchResponse(const std::string& file, const uint8_t* batch, const uint8_t* level) {
        m_Tree.SetBatchResponse(file, batch, level);
    }
    void SetSettings(const std::string& file, const uint8_t* main, const uint8_t* graph,
                     const uint8_t* ranges, const std::string& appFolder) {
        m_Tree.SetSettings(file, main, graph, ranges, appFolder);
    }
    void SetUser(const std::string& file, const std::string& appFolder) {
        m_Tree.SetUser(file, appFolder);
    }

    CFileDetailsTree& Tree() { return m_Tree; }

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    // The tree over the whole client area.
    void FitTree();

    CFileDetailsTree m_Tree;
};
