#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct Response;
struct SetRecord;

// One treatment of a recording: records taken with it, its name and whether
// it may be chosen.
struct RecordingTreatment {
    int records = 0;
    std::string name;
    int inUse = 1;

    bool operator==(const RecordingTreatment&) const = default;
};
using RecordingTreatmentTable = std::array<RecordingTreatment, 10>;

// What the recording options dialog is opened with.
struct OptionsDialogSetup {
    std::string setFile;
    int setIDX = 0;
    int setID = 0;
    std::string userDir;
    std::string helpFile;
    int bForSet = 0;  // 1 editing a set, 0 about to record
};

// The recording options dialog while the control holds it.
class IRecordingOptionsDialog {
public:
    virtual ~IRecordingOptionsDialog() = default;

    // IDOK or IDCANCEL.
    virtual int RunModal() = 0;
    // The set the dialog works on; it may change while the dialog is open.
    virtual std::string GetSetFile() const = 0;
    virtual int GetSetIDX() const = 0;
    virtual int GetSetID() const = 0;
    virtual void NewSet(const std::string& setFile, int idx, int id) = 0;
    // The add-on module the set's parameters name (0 none, 1 the KFL module).
    virtual int GetPluginType() const = 0;
    virtual std::string GetHeaderComment() const = 0;
    // 1 when the person chose a data file, 0 cancelled.
    virtual int BrowseDatFile(const std::string& initialName) = 0;
    virtual std::string GetDatFile() const = 0;
    // Editing a set: the dialog's choices into the set's recording part.
    virtual void CopyChoicesTo(SetRecord& set) const = 0;
    // Ends the dialog with Cancel when it is open (its owner goes).
    virtual void Close() {}
};

// The comment and treatment dialog's inputs and, after OK, its choices.
struct CommentTreatmentRequest {
    std::string comment;
    int treatmentIndex = 0;
    std::string helpFile;
    std::string text;  // a batch level's prompt, else empty
    RecordingTreatmentTable treatments;
};

// An editor's inputs and, after OK, the file and entry chosen.
struct EditorRequest {
    std::string file;
    int index = 0;
    int id = 0;
    int pluginType = 0;
    int pluginID = 0;
    int pluginIDX = 0;
    std::string pluginFile;
    std::string userDir;
    std::string helpFile;
};

// The windows that the recording's steps open. The control's face gives
// the real dialogs; tests script them.
class IRecordingDialogs {
public:
    virtual ~IRecordingDialogs() = default;

    virtual std::unique_ptr<IRecordingOptionsDialog> CreateOptionsDialog(
        const OptionsDialogSetup& setup) = 0;
    // IDOK with the comment and treatment index updated.
    virtual int RunCommentTreatment(CommentTreatmentRequest& request) = 0;
    // Ends an open comment and treatment dialog with Cancel.
    virtual void EndCommentTreatment() = 0;
    // IDOK with the (possibly edited) response and the chosen level.
    virtual int RunResponseSelection(const std::string& responseFile, Response& response,
                                     int& level, const std::string& helpFile) = 0;
    // The manual PAR message; always ends with OK.
    virtual void ShowManualPar(const std::string& message) = 0;
    // Tests a batch-response file before it is recorded: 0 when nothing was
    // found (nothing shown), else the result the person closed it with.
    virtual int RunBatchTestForRecording(const std::string& rsbFile, int probeType, int chamberType,
                                         int lightType, int parControl, int tempControl,
                                         int addOnType, int& enabledLevels) = 0;
    // The add-on function dialog: the state on OK, -1000 otherwise.
    virtual int ShowAddOnPrompt(const std::string& text, int state) = 0;
    virtual bool IsAddOnPromptOpen() const = 0;
    // Ends an open add-on function dialog with Cancel.
    virtual void CloseAddOnPrompt() = 0;
    virtual void ShowRecordingInformation(const std::string& summary) = 0;
    // Editors: IDOK with the choice written back into the request.
    virtual int RunTreatmentEditor(EditorRequest& request) = 0;
    virtual int RunResponseEditor(EditorRequest& request) = 0;
    virtual int RunBatchResponseEditor(EditorRequest& request) = 0;
    // The add-on module's key-press options: IDOK or IDCANCEL; 3 without showing
    // anything when the module has none.
    virtual int RunKeypressOptions(EditorRequest& request) = 0;
    // The main window comes to the front unless it is minimised.
    virtual void BringMainWindowToFront() = 0;
    virtual void Beep(int frequency, int durationMs) = 0;
};
