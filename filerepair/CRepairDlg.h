#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/Host.h"
#include "resources/StringTable.h"

// What the error dialogs of a settings file have in common: the file that
// failed and the user's folder, the analysis of a path (does it exist, can
// its folder or its medium be found, does it load), the texts that say so,
// the buttons that fit, the file dialogs, and the path to use when a way out
// succeeded.
class CRepairDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdFileLine = 2000;
    static constexpr uint32_t kIdRecreate = 2002;
    static constexpr uint32_t kIdPrompt = 2003;
    static constexpr uint32_t kIdLocate = 2004;
    static constexpr uint32_t kIdCreate = 2007;
    static constexpr uint32_t kIdUserDir = 2008;
    static constexpr uint32_t kIdRetry = 2010;

    CRepairDlg(const platform::DialogTemplate& tmpl, platform::Ui& ui);

    // Inputs, set before the dialog runs.
    std::string m_szUserDir;
    std::string m_szUserName;
    std::string m_szFile;
    // Where removable media are mounted: a missing file there needs its
    // medium.
    std::string m_szMediaRoot;

    // The path to use, set by the way out that succeeded.
    std::string m_szResultPath;

    // The analysis of the last path analysed.
    int m_bHasName = 0;
    int m_bFileExists = 0;
    int m_bFolderExists = 0;
    int m_bLocationPresent = 0;
    int m_iLoadStatus = 0;
    std::string m_szDrive;
    std::string m_szFolder;

protected:
    // The file dialogs of a file kind.
    struct FileDialogTexts {
        std::string filter;  // "Parameters Files (*.prm)|*.prm||"
        std::string extension;
        std::string saveTitle;
        std::string openTitle;
    };

    // Loads an existing file of the dialog's kind quietly: 1, or the status
    // code of what is wrong with it.
    virtual int LoadFile(const std::string& path) = 0;
    // The check of an existing file during an analysis: its load status; the
    // dialogs that say what is wrong show it here.
    virtual int CheckFile(const std::string& path) { return LoadFile(path); }
    // The file line (control 2000) for the file's path.
    virtual std::string FileLine() const = 0;
    virtual void SetButtons();

    void DoDataExchange(platform::DataExchange& dx) override;
    // OK: Retry's step, then the result path (or else the file) must load;
    // while it does not, the dialog says the error is not resolved and stays.
    void OnOK() override;

    // The four ways out; a dialog kind overrides those it offers.
    virtual void OnRecreate() {}
    virtual void OnCreateFile() {}
    virtual void OnLocate() {}
    virtual void OnRetry() {}

    // Retry's step: true when the file's medium was missing and the file now
    // loads; the dialog has then ended with it.
    bool RetryEnded();

    void Analyse(const std::string& path);
    // The user folder line, the file line and the prompt of the analysis,
    // shown.
    void SetTexts();
    void Refresh();
    // The prompt alone, shown at once.
    void SetPrompt(const std::string& text);
    // Ends the dialog with OK and path as its result.
    void EndWith(const std::string& path);

    // A save or open dialog; true with the chosen path, its extension
    // ensured.
    bool ChooseFile(bool save, const FileDialogTexts& texts, const std::string& initialFolder,
                    const std::string& fileName, std::string& chosen);

    const std::string& Str(uint32_t id) const;
    int Box(const std::string& text, unsigned type = platform::MB_OK);
    // "... File contains Errors:\r\n\t" (prompt) and the status text of a
    // load of path; a file that is no regular file or too large is named.
    static std::string ErrorsText(const std::string& prompt, int status, const std::string& path);
    platform::Host& Host() const;
    const platform::Clock& Clock() const;

    std::string m_szChosenPath;
    std::string m_szUserDirText;
    std::string m_szFileText;
    std::string m_szPrompt;

private:
    const res::StringTable& m_strings;
};
