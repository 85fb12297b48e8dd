#pragma once

#include <string>

#include "filerepair/CRepairDlg.h"

// The error dialog of the settings, parameters, response and treatment files:
// Recreate the file with defaults, Create a new one, Locate another, or Retry
// once its medium is back. Each kind gives its texts, its load and its
// creation with defaults.
class CSettingsFileErrorDlg : public CRepairDlg {
public:
    // The texts of one kind of file.
    struct KindTexts {
        int recreateKind;  // of the recreate-path dialog
        uint32_t fileLineId;
        uint32_t loadFailedId;
        uint32_t createFailedId;
        const char* loadedPrompt;   // "Set File OK"
        const char* errorsPrompt;   // "Set File contains Errors:\r\n\t"
        const char* resetQuestion;  // "%s\r\nReset Set File?"
        const char* eraseFailed;    // "Unable to Erase Set File"
        FileDialogTexts files;
    };

    CSettingsFileErrorDlg(const platform::DialogTemplate& tmpl, platform::Ui& ui,
                          const KindTexts& texts);

protected:
    // The caption of the dialog (the template's by default).
    virtual std::string Caption() const;
    // Create: a new file with defaults at path; 1 on success.
    virtual int CreateDefaultFile(const std::string& path) = 0;
    // Recreate: a file with defaults at path, saved; empty on success, else
    // the text of the step that failed.
    virtual std::string RecreateDefaultFile(const std::string& path) = 0;

    int CheckFile(const std::string& path) override;
    std::string FileLine() const override;
    bool OnInitDialog() override;

    void OnRecreate() override;
    void OnCreateFile() override;
    void OnLocate() override;
    void OnRetry() override;

private:
    // Where Recreate puts the file; false when the person cancelled or the
    // folder could not be made (the prompt says so).
    bool ChooseRecreateTarget(std::string& target);

    const KindTexts& m_texts;
};
