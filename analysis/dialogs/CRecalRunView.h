#pragma once

#include <string>

class CRecalLine;
class CRecordingItem;

// What a recalculation run shows and asks while it walks a file: the
// progress panel, the value displays and edits, and the end. The dialog
// shows all of it; a tool that accepts every pause shows nothing. The
// session items come from the reader, which the view reads itself.
class CRecalRunView {
public:
    virtual ~CRecalRunView() = default;

    // Progress panel: emptied, its buttons disabled until a file is there
    // again; a session begins: emptied for it, its buttons enabled.
    virtual void ResetProgress() {}
    virtual void ResetProgressForSession() {}
    // A ";[SESSIONTIME]=" (flag 0) or ";[NEWSESSION]=" (1) line began a
    // session.
    virtual void ShowSessionTime(int flag) { (void)flag; }
    virtual void ShowTreatment(int flag, int keep) {
        (void)flag;
        (void)keep;
    }
    virtual void ShowComment(int flag) { (void)flag; }
    virtual void ShowCounters(int keep) { (void)keep; }
    virtual void ShowRecording(const CRecordingItem& item) { (void)item; }

    // The value displays beside the edits, by value code (CRecalLine::kLar
    // ...).
    virtual void SetFileValue(int code, float value, int reset) {
        (void)code;
        (void)value;
        (void)reset;
    }
    virtual void ClearChanged(int code) { (void)code; }
    // Displays emptied first when clear is 1; each edit then takes its
    // display's text.
    virtual void RefreshValueEdits(int clear) { (void)clear; }

    // The value edits.
    // Valid until the edit is next read or changed.
    virtual const std::string& GetEditText(int code) = 0;
    virtual void SetEditText(int code, const std::string& text) {
        (void)code;
        (void)text;
    }
    // The edit's display text put back into it.
    virtual void ResetValueEdit(int code) { (void)code; }
    virtual void SetEditState(int code, int state) {
        (void)code;
        (void)state;
    }
    virtual void FocusEdit(int code) { (void)code; }

    // The record and recalculated values panels.
    virtual void ShowRecordValues(const CRecalLine& line, int flags) {
        (void)line;
        (void)flags;
    }
    virtual void ClearRecordValues() {}
    virtual void HideRecalculated() {}

    // The controls of the dialog.
    virtual void UpdateOverrideControls() {}
    virtual void EnableContinue() {}
    virtual void EnableCancel() {}
    virtual void EnableRunButtons(int enable) { (void)enable; }
    virtual void EnableProcessingOptions(int enable) { (void)enable; }
    virtual void EnableValueEdits(int enable) { (void)enable; }

    // The file ended: the session graph of the current session, shown
    // after the output is in place.
    virtual void ShowInformation() {}
    // The file ended and the output is in place: export or open it.
    virtual void RunFinished(const std::string& outputPath) { (void)outputPath; }
};
