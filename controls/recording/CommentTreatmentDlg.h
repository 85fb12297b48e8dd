#pragma once

#include <string>

#include "controls/recording/IRecordingDialogs.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

// "Select Treatment or Edit Comment": the comment and the treatment that
// marks the following records; it also shows a batch level's prompt.
class CommentTreatmentDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdComment = 210;
    static constexpr uint32_t kIdTreatment = 276;
    static constexpr uint32_t kIdPrompt = 375;
    static constexpr uint32_t kIdClosePrompt = 371;
    static constexpr uint32_t kIdHelp = 306;
    static constexpr int kMaxChars = 200;
    static constexpr uint32_t kHelpContext = 20040;
    // Height of the treatment list's closed box, in pixels.
    static constexpr int kClosedListHeight = platform::ComboBox::kClosedHeight;

    explicit CommentTreatmentDlg(platform::Window* parent);

    // In and out.
    std::string m_szComment;
    int m_iTreatment = 0;
    // In.
    RecordingTreatmentTable m_treatments;
    std::string m_szPrompt;
    std::string m_szHelpFile;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
