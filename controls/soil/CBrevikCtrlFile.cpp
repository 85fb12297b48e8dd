/*
 * Appends accepted measurements to the data file, after settling on that file with the person.
 * WriteResultRecord first calls WriteFileHeader, which does its work only while m_bFileReady is 0:
 * PrepareCscFile finds, checks and opens or creates the file, and the header block follows. Header
 * and record share m_writer, and each closes it when done, so the record opens the file again.
 * Failures and refusals travel back as 0, and the alive token is asked after dialogs and events
 * that could destroy the control. Setup uses the same file dialog and check without touching the
 * file in use.
 */
#include <algorithm>
#include <memory>

#include "controls/soil/CBrevikCtrl.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"
#include "resources/BrevikStrings.h"

// The closed-system data file: a file of the data-file family whose records
// are the accepted chamber measurements, each with its criteria and
// treatment. A file session (head or new-session line and the header block)
// opens with the first record after activation or a new measurement.

namespace {

using namespace res::brevik;
using platform::Format;

std::string Escaped(const std::string& text) {
    return CRecordFile::EscapeText(text);
}

// The default plots of the treatment library: "Plot 1" to "Plot 10".
TreatmentTable DefaultPlots(platform::Host& host, const platform::Clock& clock) {
    CTreatmentFile file(host, clock);
    file.SetDefaultPlots();
    TreatmentTable table;
    for (size_t k = 0; k < table.size(); ++k) {
        table[k] = TreatmentSlot{0, file.plots[k].name, file.plots[k].enabled};
    }
    return table;
}

}  // namespace

// Returns the raw answer. The control may be gone when the box closes, so callers test their alive
// token before touching a member.
int CBrevikCtrl::Ask(const std::string& question) {
    return MessageBox(question, Str(1), platform::MB_YESNO | platform::MB_ICONQUESTION);
}

// Fills m_treatments from the chosen group, or with the default plots and counts of 0 when
// treatments are off or the group cannot be loaded.
void CBrevikCtrl::LoadTreatments(int bResetCounts) {
    if (m_bUseTreatments) {
        CTreatmentFile file(m_ui.GetHost(), m_ui.Loop().GetClock());
        file.path = m_szTrtFile;
        if (file.LoadOrReport(m_iTrtIndex, m_iTrtId, 0, 1)) {
            for (size_t k = 0; k < m_treatments.size(); ++k) {
                TreatmentSlot& slot = m_treatments[k];
                const int32_t enabled = file.current.ItemEnabled[k];
                // A reload keeps the count of a slot whose enabled state is unchanged, even under
                // a new name. A slot with 4 records that goes from enabled to disabled starts
                // again at 0.
                if (bResetCounts || enabled != slot.enabled) {
                    slot.recordsTaken = 0;
                }
                slot.name = file.current.ItemName[k].Get();
                slot.enabled = enabled;
            }
            return;
        }
    }
    m_treatments = DefaultPlots(m_ui.GetHost(), m_ui.Loop().GetClock());
}

// Describes the treatments for the header block, from the group or, if that is off or cannot be
// loaded, from the default plots under id 0. Each line brings its own line end.
std::string CBrevikCtrl::BuildTreatmentBlock() {
    std::string block;
    if (m_bUseTreatments) {
        CTreatmentFile file(m_ui.GetHost(), m_ui.Loop().GetClock());
        file.path = m_szTrtFile;
        if (file.LoadOrReport(m_iTrtIndex, m_iTrtId, 0, 1)) {
            const TreatmentGroup& group = file.current;
            block =
                Format(";[TRTBLOCK]=%d\t%s\t%s\r\n", m_iTrtId, Escaped(group.Name.Get()).c_str(),
                       Escaped(group.Description.Get()).c_str());
            for (size_t k = 0; k < group.ItemEnabled.size(); ++k) {
                // Items left out still use up their number: with only the first and third enabled,
                // the lines carry 1 and 3. That keeps them in step with the slot number in each
                // record's Treatment line.
                if (group.ItemEnabled[k] != 1) {
                    continue;
                }
                block += Format(";[TRTBLOCKINFO]=%d\t%d\t%s\t%s\r\n", m_iTrtId,
                                static_cast<int>(k + 1), Escaped(group.ItemName[k].Get()).c_str(),
                                Escaped(group.ItemDescription[k].Get()).c_str());
            }
            return block;
        }
    }
    block =
        Format(";[TRTBLOCK]=%d\t%s\t%s\r\n", 0, CTreatmentFile::GetDefaultPlotSetName(0).c_str(),
               CTreatmentFile::GetDefaultPlotSetName(1).c_str());
    const std::string na = CTreatmentFile::GetDefaultPlotSetName(2);
    for (size_t k = 0; k < m_treatments.size(); ++k) {
        block += Format(";[TRTBLOCKINFO]=%d\t%d\t%s\t%s\r\n", 0, static_cast<int>(k + 1),
                        Escaped(m_treatments[k].name).c_str(), na.c_str());
    }
    return block;
}

// Returns 1 with m_writer open, or 0 after telling the person why.
int CBrevikCtrl::OpenCscForAppend() {
    if (m_writer.OpenForAppend(m_szDataFile) == 1) {
        return 1;
    }
    // Say why: the record the person accepted is not in the file.
    platform::File probe;
    // The file is opened a second time only to learn the system's reason. If this attempt succeeds
    // there is no such reason to give, and a general status text is shown instead.
    platform::FileException error(platform::FileException::none, m_szDataFile);
    if (!probe.Open(m_szDataFile, platform::File::modeReadWrite | platform::File::modeNoTruncate,
                    &error)) {
        CFileHelper(m_ui.GetHost()).ReportFileException(error, m_szDataFile);
    } else {
        MessageBox(
            Format("'%s'\r\n%s", m_szDataFile.c_str(), CFileHelper::GetStatusText(13).c_str()),
            Str(1), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    return 0;
}

// Returns 1 once the lines have been handed to the writer. The header comes first because it may
// still change m_szDataFile, the file that is opened for the record.
int CBrevikCtrl::WriteResultRecord() {
    if (WriteFileHeader() == 0) {
        return 0;
    }
    const std::string settings = Format(
        ";ClosedSystemSettings=%.2f\t%.2f\t%.2f\t%d", static_cast<double>(m_fCO2Change),
        static_cast<double>(m_fMaxTime), static_cast<double>(m_fSystemTemperature), m_iUnits);
    if (OpenCscForAppend() == 0) {
        // The treatment's count stays: the record is not in the file.
        return 0;
    }
    m_writer.WriteLine(settings, 1);
    const int selected =
        std::clamp(m_iSelectedTreatment, 0, static_cast<int>(m_treatments.size()) - 1);
    TreatmentSlot& slot = m_treatments[static_cast<size_t>(selected)];
    // The count written is the one before this record, so the first record of a slot carries 0 and
    // the second 1.
    m_writer.WriteLine(Format(";Treatment=%d\t%d\t%d", m_bUseTreatments ? m_iTrtId : 0,
                              selected + 1, slot.recordsTaken),
                       1);
    ++slot.recordsTaken;
    // A comment belongs to one record only. It is cleared after the file has been opened, so a
    // failed open keeps it for the next accepted record.
    if (m_bCommentPending) {
        m_writer.WriteLine(";Comment=" + Escaped(m_szComment), 1);
        m_bCommentPending = 0;
    }
    // Taken from the copy FitPoint made at completion, since GkqValues overwrites the live values
    // with every further sample. The fields are told apart by position alone, so their order has
    // to agree with the column line in the header.
    const ClosedSystemResult& r = m_result;
    auto d = [](float v) { return static_cast<double>(v); };
    m_writer.WriteLine(Format("%d\t%d\t%d\t%d\t%d\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%."
                              "2f\t%.2f\t%.2f\t%d",
                              r.month, r.day, r.hour, r.minute, r.second, r.probeType, d(r.co2),
                              d(r.dC), d(r.par), d(r.h2o), d(r.dW), d(r.chamberTemp), d(r.sr),
                              d(r.evap), d(r.elapsed), d(r.pressure), r.sc),
                       1);
    m_writer.Close();
    return 1;
}

// Writes the header once for each session; while m_bFileReady is set, later records pass straight
// through.
int CBrevikCtrl::WriteFileHeader() {
    if (m_bFileReady) {
        return 1;
    }
    if (PrepareCscFile() == 0) {
        return 0;
    }
    // Set only after the file is ready, so a refusal or a failed open leads to the same questions
    // again at the next accepted measurement.
    m_bFileReady = 1;
    m_writer.WriteHeaderLine();
    m_writer.WriteLine(Format(";General=%d\t%d\t%d\t%.2f\t%d\t%s\t%s", 0, m_iPlnType,
                              m_iSerialNumber, static_cast<double>(m_fPromVer), m_iDataFreq,
                              Escaped(m_szUserName).c_str(), Escaped(m_szUserEmail).c_str()),
                       1);
    m_writer.WriteLine(
        Format(";ClosedSystemInfo=%.2f\t%.2f\t%s\t%s\t%d\t%d\t%d", static_cast<double>(m_fVolume),
               static_cast<double>(m_fArea), Escaped(m_szChamberName).c_str(),
               Escaped(m_szChamberDescription).c_str(), m_iDefinitionProbeType, m_iChamberType,
               m_iSelectedChamberType),
        1);
    m_writer.WriteLine(BuildTreatmentBlock(), 0);
    m_writer.WriteLine(CRecordFile::GetClosedSystemSectionLine(), 0);
    m_writer.WriteLine(CRecordFile::GetClosedSystemColumnLine(), 0);
    m_writer.Close();
    return 1;
}

// Returns 1 with m_writer open for the header lines. An existing file is appended to or
// overwritten as m_iFileMode says; in prompt mode, or with no name yet, a name is chosen first. A
// name without a file goes straight to the question about creating it. Each path asks the person
// before the file is touched.
int CBrevikCtrl::PrepareCscFile() {
    const std::weak_ptr<void> alive = AliveToken();
    const bool exists = !m_szDataFile.empty() && CFileHelper::FileExists(m_szDataFile, 0) != 0;
    // Stays 1 for a new file and for overwriting; only appending to a file that exists sets it to
    // 0.
    int bCreate = 1;
    if (exists && m_iFileMode != kPromptMode) {
        if (m_iFileMode == kAppendMode) {
            std::string name = m_szDataFile;
            if (QuickCheckCscFile(name, 1) == 0 || alive.expired()) {
                return 0;
            }
            m_szDataFile = name;
            if (Ask(Format(kAppendTo, m_szDataFile.c_str())) != platform::IDYES ||
                alive.expired()) {
                return 0;
            }
            // A new name from the check may be a file still to be made.
            bCreate = CFileHelper::FileExists(m_szDataFile, 0) ? 0 : 1;
        } else {
            if (Ask(Format(kOverwrite, m_szDataFile.c_str())) != platform::IDYES ||
                alive.expired()) {
                return 0;
            }
        }
    } else {
        if (m_iFileMode == kPromptMode || m_szDataFile.empty()) {
            // ChooseCscFile empties m_szDataFile when the dialog is cancelled, so the old name is
            // kept here and put back.
            const std::string previous = m_szDataFile;
            if (ChooseCscFile() == 0 || alive.expired()) {
                if (!alive.expired()) {
                    m_szDataFile = previous;
                }
                return 0;
            }
            SaveDataFileToSet();
        }
        if (Ask(Format(kCreate, m_szDataFile.c_str())) != platform::IDYES || alive.expired()) {
            return 0;
        }
    }
    const int opened = m_writer.OpenTabrix(m_szDataFile, bCreate);
    if (opened != 1) {
        // A failed write has its description and cause in the writer; the other codes are turned
        // into text by GetStatusText.
        const bool written = opened != CRecordFile::kWriteFailed;
        const std::string cause = written ? std::string() : m_writer.DescribeCause();
        MessageBox(
            Format("'%s'\r\n%s", m_szDataFile.c_str(),
                   (written ? CFileHelper::GetStatusText(opened) : m_writer.DescribeFailure())
                       .c_str()) +
                (cause.empty() ? "" : "\r\n" + cause),
            Str(1), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    return OpenCscForAppend();
}

// The set is read in full, one field is changed and the whole is saved, so its other values stay
// as they were. Without a set file there is nothing to update.
void CBrevikCtrl::SaveDataFileToSet() {
    if (m_szSetFile.empty()) {
        return;
    }
    CSetFile set(m_ui.GetHost(), m_ui.Loop().GetClock());
    if (set.GetDetails(m_szSetFile, m_iSetIndex, m_iSetId, 0, 1) != 1) {
        // Saving a set that was not read would write another set's values.
        MessageBox(Format(kSetNotSaved, m_szSetFile.c_str()), Str(1),
                   platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    set.m_Set.SoilDataFile = m_szDataFile;
    set.DoSave();
}

// The name goes into m_szDataFile, and cancelling empties it, so a caller that needs the old name
// must keep a copy.
int CBrevikCtrl::ChooseCscFile() {
    platform::FileDialogRequest request;
    // A save dialog, since the name may be that of a file still to be made.
    request.open = false;
    request.title = kOpenNewDataFile;
    request.filter = kCscFilter;
    request.defaultExt = "csc";
    request.initialFolder = CFileHelper::JoinPath(m_szUserDir, Str(19009));
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_CREATEPROMPT |
                    platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    const std::optional<std::string> chosen = m_ui.GetHost().FileDialog(request);
    if (!chosen || chosen->empty()) {
        m_szDataFile.clear();
        return 0;
    }
    m_szDataFile = CFileHelper::EnsureExtension(*chosen, request.defaultExt);
    return 1;
}

// Asks the container, through an event, whether the file can be used and under which name. szName
// changes only after the person agrees to the new name; on every return of 0 it is as it was. A
// new file that does not exist yet passes without the event.
int CBrevikCtrl::QuickCheckCscFile(std::string& szName, int bExisting) {
    if (bExisting == 0 && CFileHelper::FileExists(szName, 0) == 0) {
        return 1;
    }
    std::string name = szName;
    int32_t iResult = 0;
    int32_t iFileChanged = kFileUnchanged;
    const std::weak_ptr<void> alive = AliveToken();
    // The handler answers through name, iResult and iFileChanged, so it gets a local copy of the
    // name and not the caller's string.
    m_events.GetQuickCheck(static_cast<int16_t>(kCscFileType), name, iResult, iFileChanged, 5,
                           bExisting ? 201 : 200);
    if (alive.expired() || iResult != kQuickCheckUsable) {
        return 0;
    }
    std::string question;
    // An unchanged name needs no question, a renamed or last split file does, and an unknown
    // answer counts as a refusal.
    switch (iFileChanged) {
        case kFileUnchanged:
            return 1;
        case kFileRenamed:
            question = Format(kUseNewFileName, name.c_str());
            break;
        case kFileLastSplit:
            question = Format(kLastSplitFile, name.c_str());
            break;
        default:
            return 0;
    }
    if (Ask(question) != platform::IDYES || alive.expired()) {
        return 0;
    }
    szName = name;
    return 1;
}

// ChooseCscFile can only answer through m_szDataFile, so the control's own name is set aside and
// put back before the check raises its event. The running session thus keeps its file, whatever is
// chosen, and szName changes only on success.
int CBrevikCtrl::SelectCscFileForSetup(std::string& szName, int bExisting) {
    const std::string own = m_szDataFile;
    const int chosen = ChooseCscFile();
    std::string name = m_szDataFile;
    m_szDataFile = own;
    if (chosen == 0 || QuickCheckCscFile(name, bExisting) == 0) {
        return 0;
    }
    szName = name;
    return 1;
}
