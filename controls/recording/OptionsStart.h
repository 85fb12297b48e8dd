/*
 * Declares a modal dialog that keeps its working state in public fields and shows that state again
 * through the IRecordingOptionsDialog interface. The inline overrides hold no logic of their own:
 * they return a field or pass the call on to a method declared here, so both ways into the dialog
 * see the same data. One set is named by a file, an index and an id, which travel together through
 * SetSetFile.
 */
#pragma once

#include <cstdint>
#include <string>

#include "controls/recording/IRecordingDialogs.h"
#include "platform/ui/Dialog.h"

class CRecordingCtrl;
class IRecordingDialogs;
class ISettingsRepair;
struct SetRecord;

// "Select Recording Options": for one set of the user's settings file, how
// recordings are made (kind, data file and its handling, treatments, the
// response or batch-response file) and, before a recording, the data file's
// header comment. Reads the options from the set, checks the linked files
// and writes the options back into the set.
class OptionsStart : public platform::Dialog, public IRecordingOptionsDialog {
public:
    // Control ids differ from each other, because a click is told apart and a control is found by
    // its id alone.
    static constexpr uint32_t kIdSetName = 295;
    static constexpr uint32_t kIdDataFile = 312;
    static constexpr uint32_t kIdDataFileName = 311;
    static constexpr uint32_t kIdDataFileAction = 317;
    static constexpr uint32_t kIdEditComment = 313;
    static constexpr uint32_t kIdComment = 316;
    static constexpr uint32_t kIdTreatmentEditor = 224;
    static constexpr uint32_t kIdTreatmentName = 319;
    static constexpr uint32_t kIdUseTreatments = 273;
    static constexpr uint32_t kIdKeyPress = 202;
    static constexpr uint32_t kIdTimed = 203;
    static constexpr uint32_t kIdResponse = 205;
    static constexpr uint32_t kIdBatch = 207;
    static constexpr uint32_t kIdKeypressOptions = 225;
    static constexpr uint32_t kIdTimedOptions = 223;
    static constexpr uint32_t kIdResponseEditor = 221;
    static constexpr uint32_t kIdBatchEditor = 222;
    static constexpr uint32_t kIdRealTime = 208;
    static constexpr uint32_t kIdCurrent = 209;
    static constexpr uint32_t kIdOK = 314;
    static constexpr uint32_t kIdCancel = 315;
    static constexpr uint32_t kIdHelp = 3;
    static constexpr uint32_t kCmdHelp = 32651;
    static constexpr uint32_t kHelpContext = 20001;

    // Quick-check answers the dialog reacts to.
    static constexpr int kCheckOk = 1;
    static constexpr int kCheckEmptied = 29;
    static constexpr int kCheckKeep = 36;
    // The file answers start at 1000 and so cannot be mistaken for the check answers 1, 29 and 36
    // above.
    static constexpr int kFileUnchanged = 1000;
    static constexpr int kFileRenamed = 1001;
    static constexpr int kFileLastSplit = 1002;

    OptionsStart(CRecordingCtrl& control, const OptionsDialogSetup& setup);

    // The RunModal without arguments calls this one with the stored pControl and bForSet, so those
    // two fields decide what a caller of the interface gets.
    int RunModal(CRecordingCtrl* control, int forSet);
    void SetSetFile(const std::string& setFile, int setIDX, int setID);
    int BrowseDatFile(const std::string& initialName) override;

    // IRecordingOptionsDialog
    int RunModal() override { return RunModal(pControl, bForSet); }
    // The strings are returned by value, so what a caller has fetched does not change when the
    // dialog's fields change later.
    std::string GetSetFile() const override { return szSetFile; }
    int GetSetIDX() const override { return iSetIDX; }
    int GetSetID() const override { return iSetID; }
    void NewSet(const std::string& setFile, int idx, int id) override {
        SetSetFile(setFile, idx, id);
    }
    int GetPluginType() const override { return iPluginType; }
    std::string GetHeaderComment() const override { return szHeaderComment; }
    std::string GetDatFile() const override { return szDatFile; }
    void CopyChoicesTo(SetRecord& set) const override;
    void Close() override;

    // A plain pointer beside the reference m_control: it can be null, and it is what the RunModal
    // without arguments hands on.
    CRecordingCtrl* pControl = nullptr;
    int bForSet = 0;
    int bBeginRecording = 0;
    std::string szSetFile;
    int iSetIDX = 0;
    int iSetID = 0;
    std::string szUserDir;
    std::string szHelpFile;
    int iRecordingType = 0;
    // The default is 201 and not 0, so a field that is merely zeroed does not hold the default
    // mode.
    int iDataMode = 201;
    int iDatFileAction = 0;
    std::string szDatFile;
    std::string szResponseFile;
    // The response's index and id are 16 bits wide while those of the set and the treatment are
    // int; a value above 32767 does not fit here.
    int16_t iResponseIDX = 0;
    int16_t iResponseID = 0;
    int bUseTreatments = 0;
    std::string szTreatmentFile;
    int iTreatmentIDX = 0;
    int iTreatmentID = 0;
    // The timed values.
    int32_t iRecordsPerBlock = 1;
    // These are float values: 1.6f is only the float nearest to 1.6, so comparing it with the
    // double 1.6 gives false. Compare with float literals.
    float fBlockFrequency = 1.6f;
    int32_t iSettleTime = 45;
    float fRecordInterval = 1.6f;
    // Kept apart from iUseSteadyPn, so the value can stay while its use is switched off.
    float fSteadyPnValue = 0.2f;
    int iUseSteadyPn = 0;
    std::string szHeaderComment;
    int iPluginType = 0;
    int iPluginID = 0;
    int iPluginIDX = 0;
    std::string szPluginFile;
    int bModified = 0;

    // The comment label's text for a comment.
    static std::string CommentLabel(const std::string& comment);

protected:
    bool OnInitDialog() override;
    // Enter presses "&OK" through the default button; Escape does nothing.
    void OnOK() override {}
    // The empty body takes the place of the base class's handling, so a cancel that arrives
    // through this virtual does not end the dialog.
    void OnCancel() override {}

private:
    void LoadFromSet();
    void LoadAddOnInfo(int32_t index, int32_t id, const std::string& file);
    void SetRecordingType(int type);
    void OnTypeClicked(uint32_t id, int type);
    void OnUseTreatments();
    void OnDataFileAction();
    void ChooseDatFile();
    void OnEditComment();
    void OnOKPressed();
    // 1 go on, 0 keep the dialog open, -1 end it with Cancel.
    int SaveToSet();
    int CheckOptions();
    int CheckBatchResponseFile();
    int CheckResponseFile();
    int CheckTreatmentFile();

    void RunKeypressOptions();
    void RunTimedOptions();
    void RunResponseEditor();
    void RunBatchEditor();
    void RunTreatmentEditor();

    void ShowTreatmentControls();
    void ShowSetLabel();
    void ShowDataFileLabel();
    void ShowTreatmentLabel();
    void ShowCommentLabel();
    void EnableItem(uint32_t id, bool enable);
    void ShowItem(uint32_t id, bool show);
    std::string HelpFolder() const;
    int Box(const std::string& text, unsigned type);
    EditorRequest Request(const std::string& file, int index, int id) const;

    // References are bound once in the constructor and cannot be changed, so the control and the
    // host have to live longer than the dialog.
    CRecordingCtrl& m_control;
    platform::Host& m_host;
};
