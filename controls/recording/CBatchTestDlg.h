#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Clock.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Host.h"

class CBatchResponseFile;

// "Test Batch Response File": loads the response and treatment of every
// enabled level of a batch-response file and lists, level by level, what is
// wrong with them, including the settings that the KFL module cannot use.
// The batch response editor shows it on request; the start of a batch
// recording runs it and shows it only when it found something. The test
// itself also runs without the dialog being shown.
class CBatchTestDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdList = 360;
    static constexpr uint32_t kIdTest = 357;
    static constexpr uint32_t kIdClose = 358;
    // Results of a test.
    static constexpr int kNoFindings = 0;
    static constexpr int kErrors = 1;
    static constexpr int kWarningsOnly = 2;

    explicit CBatchTestDlg(platform::Window* parent);

    // The editor's run: the list starts empty and "&Test" tests the file.
    int RunForEditor(const std::string& path, int pluginType);
    // A recording's run: 0 when the test finds nothing (nothing is shown),
    // else the result the person closed the dialog with. The analyser's
    // settings are given for the record; the test does not use them.
    int RunForRecording(const std::string& path, int probeType, int chamberType, int lightType,
                        int parControl, int tempControl, int pluginType);
    // Tests a loaded file: 0, 1 or 2; clear empties the list first.
    int Test(CBatchResponseFile& file, int clear);
    // Loads the file and tests it.
    int TestFile(const std::string& path);

    std::string szRsbFile;
    int iPluginType = 0;
    int iEnabledLevels = 0;
    int iResult = kNoFindings;
    int bTestAtOpen = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { EndDialog(platform::IDCANCEL); }
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    void CreateColumns();
    void ClearList();
    // One row; a third text of several lines goes on in rows of its own.
    void AddRow(const std::string& label, const std::string& kind, const std::string& text);

    // The test also runs before the dialog has a window.
    platform::Host& m_host;
    const platform::Clock& m_clock;
};
