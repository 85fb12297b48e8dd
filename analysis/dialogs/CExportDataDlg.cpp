/*
 * Lets the user open a recorded file, choose which fields and session details to write, and export
 * it as tab or comma separated text. The working choices are two sets of bit flags, kept per group
 * of file types and swapped when the file type changes; the Show methods turn them into control
 * states and the box handlers turn clicks back into flags. Opening loads the file into m_reader
 * and only then sets m_bFileReady, which Export requires. Export checks the choices, asks for an
 * output name and hands the work to RunExport. The options can be loaded from and saved to a file,
 * with m_bOptionsChanged recording unsaved edits.
 */
#include "analysis/dialogs/CExportDataDlg.h"

#include <algorithm>
#include <iterator>

#include "analysis/dialogs/CExportOptionsDlgs.h"
#include "analysis/dialogs/CExportRun.h"
#include "analysis/dialogs/CLoadingDlg.h"
#include "analysis/dialogs/CSessionCountDlg.h"
#include "analysis/model/CProcessingOptions.h"
#include "lib/records/CRecordFile.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Ui.h"
#include "resources/dialogs/TabrixDialogs.h"

using namespace exportflags;

namespace {

constexpr unsigned kWarning = platform::MB_OK | platform::MB_ICONWARNING;
constexpr unsigned kQuestion = platform::MB_YESNO | platform::MB_ICONQUESTION;
// The data folder under the user's folder.
constexpr const char* kDataFolder = "Tabrixs";

// The extension without its dot. It names both the default type in the file dialogs and the ending
// that OpenFileDialog puts on the chosen path; an unknown type counts as a plain data file.
const char* ExtensionOf(int fileType) {
    switch (fileType) {
        case CAnalysisDlg::kDumpFile:
            return "dmp";
        case CAnalysisDlg::kRecalculatedFile:
            return "mod";
        case CAnalysisDlg::kClosedSystemFile:
            return "csc";
        default:
            return "dat";
    }
}

// The length test comes first because the subtraction would wrap round for a text shorter than the
// ending.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           platform::EqualsNoCase(std::string_view(text).substr(text.size() - end.size()), end);
}

}  // namespace

// Ties each check box to its flag bit and to two labels, of which ShowFieldFlags picks one by file
// type. Bind and ShowFieldFlags both walk this table, so a new field box needs an entry here to be
// both wired and drawn.
const std::array<CExportDataDlg::FieldBox, 23>& CExportDataDlg::FieldBoxes() {
    static const std::array<FieldBox, 23> boxes{{
        {1012, kAllFields, "All Fields", "All Fields"},
        {1011, kDateTime, "Date/Time", "Date/Time"},
        {1013, kProbeType, "Probe Type", "Probe Type"},
        {1014, kCr, "CR", "Cr"},
        {1015, kCd, "DC", "Cd"},
        {1016, kCa, "Ca [= Cr - Cd] ", "Ca [= Cr - Cd] "},
        {1020, kPar, "PAR", "PAR"},
        {1017, kHr, "HR", "Hr"},
        {1018, kHd, "DH", "Hd"},
        {1019, kHa, "Ha [= Hr - Hd]", "Ha [= Hr - Hd]"},
        {1024, kTc, "TC", "TC"},
        {1026, kLar, "LAR", "LAR"},
        {1029, kEvap, "EVAP", "EVAP"},
        {1022, kFlow, "V", "V"},
        {1030, kGs, "ET", "Gs"},
        {1034, kRecordNo, "Record No.", "Record No."},
        {1028, kLtc, "LTC", "LTC"},
        {1027, kTl, "TL", "TL"},
        {1025, kPn, "Sr", "Pn"},
        {1031, kCi, "Ci", "Ci"},
        {1023, kAtmp, "ATMP", "ATMP"},
        {1021, kSc, "SC", "SC"},
        {1086, kVpdRh, "Calculate VPD and Cuvette %RH", "Calculate VPD and Cuvette %RH"},
    }};
    return boxes;
}

CExportDataDlg::CExportDataDlg(platform::Ui& ui) : CAnalysisDlg(res::dialogs::ExportData(), ui) {
    Bind();
}

CExportDataDlg::CExportDataDlg(platform::Window* parent)
    : CAnalysisDlg(res::dialogs::ExportData(), parent) {
    Bind();
}

// Fills the choices with the default options and connects the controls to their handlers. Both
// constructors call it, so the dialog has usable flags even when no options file is ever loaded.
void CExportDataDlg::Bind() {
    m_fieldGroups.fill(kAllFields);
    CProcessingOptions defaults;
    m_infoGroups = defaults.m_contentFlags;
    m_fieldGroups = defaults.m_columnSelections;
    m_iDateFormat = defaults.m_dateLayout;
    m_iDataFormat = defaults.m_dataFormat;
    m_iFieldFlags = m_fieldGroups[0];
    m_iInfoFlags = m_infoGroups[0];

    for (const FieldBox& box : FieldBoxes()) {
        // The id and bit are captured by value, as the loop variable is gone by the time a click
        // arrives.
        OnCommand(box.id, platform::BN_CLICKED,
                  [this, id = box.id, bit = box.bit] { OnFieldBox(id, bit); });
    }
    OnCommand(kIdDataOnly, platform::BN_CLICKED, [this] { OnInfoBox(kIdDataOnly, kDataOnly); });
    OnCommand(kIdSessionInfo, platform::BN_CLICKED,
              [this] { OnInfoBox(kIdSessionInfo, kSessionInfo); });
    OnCommand(kIdBodyInfo, platform::BN_CLICKED, [this] { OnInfoBox(kIdBodyInfo, kBodyInfo); });
    OnCommand(kIdSessionOptions, platform::BN_CLICKED, [this] { OnSessionOptions(); });
    OnCommand(kIdBodyOptions, platform::BN_CLICKED, [this] { OnBodyOptions(); });
    OnCommand(kIdDefined, platform::CBN_SELCHANGE, [this] { OnDefined(); });
    OnCommand(kIdDataFormat, platform::CBN_SELCHANGE, [this] { OnFormatChanged(); });
    OnCommand(kIdDateFormat, platform::CBN_SELCHANGE, [this] { OnFormatChanged(); });
    OnCommand(kIdExport, platform::BN_CLICKED, [this] { Export(); });
    OnCommand(kIdInfo, platform::BN_CLICKED, [this] { OnInfo(); });
    OnCommand(kIdDone, platform::BN_CLICKED, [this] { OnDone(); });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] { WinHelp(m_szHelpFile, kHelpContext); });
    OnCommand(kCmdHelp, 0, [this] { WinHelp(m_szHelpFile, kHelpContext); });
    // Open and Close from the menu first pass CloseCheck, which refuses during an export and asks
    // before leaving a file that has not been exported.
    OnCommand(kCmdOpen, 0, [this] {
        if (CloseCheck()) {
            OpenFile(true);
        }
    });
    OnCommand(kCmdClose, 0, [this] {
        if (CloseCheck()) {
            EndDialog(platform::IDOK);
        }
    });
    OnCommand(kCmdLoad, 0, [this] { LoadOptionsFile(); });
    OnCommand(kCmdSave, 0, [this] {
        if (m_bExporting == 0) {
            SaveOptionsFile();
        }
    });
    OnCommand(kCmdSaveAs, 0, [this] { SaveOptionsAs(); });
    OnCommand(kCmdEditOptions, 0, [this] { EditViewerOptions(); });
    On(UM_OPEN_FIRST, [this](uintptr_t, intptr_t) {
        OpenFile(false);
        return intptr_t{0};
    });
}

// Takes the paths and the file type, then runs the dialog until it is closed. The type is settled
// before the flags are picked, since GroupOf turns it into the index of the flag set.
int CExportDataDlg::Run(const std::string& userDir, const std::string& optionsFile,
                        const std::string& helpFile, int fileType, const std::string& initialFile) {
    m_szUserDir = userDir;
    m_szHelpFile = helpFile;
    m_szOptionsFile = optionsFile;
    const int oldType = m_iFileType;
    // A type outside the known ones falls back to a plain data file, so the title, flags and
    // extension always have a valid case.
    m_iFileType = IsFileType(fileType) ? fileType : kDataFile;
    m_iFieldFlags = m_fieldGroups[static_cast<size_t>(GroupOf(m_iFileType))];
    m_iInfoFlags = m_infoGroups[static_cast<size_t>(GroupOf(m_iFileType))];
    SelectGraphRecord(m_iFileType, oldType, 0);
    // A file that does not exist is dropped here; the Open dialog then starts in the data folder
    // instead of beside it.
    m_szDataFile = !initialFile.empty() && CFileHelper::FileExists(initialFile, 0) == 1
                       ? initialFile
                       : std::string();
    return DoModal();
}

// Maps a file type to its index in the flag arrays. Recalculated files have no case of their own
// and share the data files' group, so a choice made for one also applies to the other.
int CExportDataDlg::GroupOf(int fileType) {
    switch (fileType) {
        case kDumpFile:
            return CProcessingOptions::kGroupDump;
        case kClosedSystemFile:
            return CProcessingOptions::kGroupClosedSystem;
        default:
            return CProcessingOptions::kGroupData;
    }
}

ExportChoices CExportDataDlg::GetChoices() const {
    return {m_iFileType, m_iFieldFlags, m_iInfoFlags, m_iDateFormat, m_iDataFormat};
}

void CExportDataDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdDataFormat, m_dataFormatBox);
    platform::DDX_Control(dx, kIdDateFormat, m_dateFormatBox);
    platform::DDX_Control(dx, kIdDefined, m_definedBox);
}

bool CExportDataDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(m_szHelpFile, kHelpContext);
    // The position in each list is the value stored in m_iDateFormat or m_iDataFormat: Refresh
    // selects by it and OnFormatChanged reads it back. Reordering the texts would change the
    // meaning of saved options.
    for (const char* text : {"None", "DMY", "MDY"}) {
        m_dateFormatBox.AddString(text);
    }
    for (const char* text : {"TAB,DOT", "CSV,DOT", "TAB,COMMA"}) {
        m_dataFormatBox.AddString(text);
    }
    FillDefinedOptions();
    if (!m_szOptionsFile.empty()) {
        const std::string given = m_szOptionsFile;
        // An options file that is missing is offered to OptionsFileMissing, and loading goes ahead
        // only if that answers 1.
        if (CFileHelper::FileExists(given, 0) == 1 || OptionsFileMissing(given) == 1) {
            CProcessingOptions options;
            if (options.LoadFromFile(m_szOptionsFile, 1) == 1) {
                TakeOptions(options, m_szOptionsFile);
            } else {
                // The defaults stay; the file is left as it is.
                MessageBox("Unable to load options file", {}, kWarning);
            }
        }
    }
    m_dataFormatBox.EnableWindow(true);
    m_dateFormatBox.EnableWindow(true);
    EnableDlgItem(*this, kIdExport, false);
    EnableDlgItem(*this, kIdInfo, false);
    // Refresh comes after the options are taken, so the controls show the loaded choices and not
    // the defaults.
    Refresh();
    // The Open dialog comes once this dialog is on screen.
    PostMessage(UM_OPEN_FIRST);
    return true;
}

// Brings the title, the format lists and all check boxes into line with the members. Code that
// replaces the flags or the file type as a whole calls it afterwards, because changing the members
// alone draws nothing.
void CExportDataDlg::Refresh() {
    const char* title = "Export Data [UNKNOWN FILE TYPE]";
    switch (m_iFileType) {
        case kDataFile:
            title = "Export Data [Data File]";
            break;
        case kDumpFile:
            title = "Export Data [Dump File]";
            break;
        case kRecalculatedFile:
            title = "Export Data [Recalculated Data File]";
            break;
        case kClosedSystemFile:
            title = "Export Data [Closed System File]";
            break;
        default:
            break;
    }
    SetWindowText(title);
    m_dateFormatBox.SetCurSel(m_iDateFormat);
    m_dataFormatBox.SetCurSel(m_iDataFormat);
    ShowFieldFlags();
    ShowInfoFlags();
}

// The entries depend on the file type, so the list is rebuilt when the type changes. Their texts
// are what ApplyDefined compares with; a text changed here must be changed there too.
void CExportDataDlg::FillDefinedOptions() {
    m_definedBox.ResetContent();
    m_definedBox.AddString("User Defined");
    if (m_iFileType == kDataFile || m_iFileType == kRecalculatedFile || m_iFileType == kDumpFile) {
        m_definedBox.AddString("Pn/Ci only");
        m_definedBox.AddString("Ca and Ha");
    }
    if (IsFileType(m_iFileType)) {
        for (const char* text :
             {"All CO2 and H2O", "Calculated", "Environment", "Drop Flag Fields"}) {
            m_definedBox.AddString(text);
        }
    }
    m_definedBox.SetCurSel(0);
}

// Turns a named preset into field flags. "Pn/Ci only" replaces the whole selection, while the
// others add to or take from the flags given. An entry it does not know, such as "User Defined",
// returns them unchanged.
int32_t CExportDataDlg::ApplyDefined(const std::string& entry, int fileType, int32_t flags) {
    const bool closed = fileType == kClosedSystemFile;
    const bool dump = fileType == kDumpFile;
    if (entry == "Pn/Ci only" && !closed) {
        return kPn | kCi;
    }
    if (entry == "Ca and Ha" && !closed) {
        return flags | kCa | kHa;
    }
    if (entry == "All CO2 and H2O") {
        // The differences Ca and Ha are cleared before their four parts are set, because
        // ShowFieldFlags locks the boxes of the parts while the difference is chosen. From kCa and
        // kPar, the result is kPar with kCr, kCd, kHr and kHd.
        return (flags & ~(kCa | kHa)) | kCr | kCd | kHr | kHd;
    }
    if (entry == "Calculated") {
        return flags | (closed ? kEvap | kGs | kPn : kEvap | kGs | kPn | kCi);
    }
    if (entry == "Environment") {
        return flags | (closed ? kPar | kTc | kFlow : kPar | kTc | kLar | kFlow | kTl);
    }
    if (entry == "Drop Flag Fields") {
        const int32_t dropped = closed ? kProbeType | kAtmp | kSc
                                : dump ? kProbeType | kRecordNo | kLtc
                                       : kProbeType | kLtc | kSc;
        return flags & ~dropped;
    }
    return flags;
}

// Redraws every field box from m_iFieldFlags and the file type: checked by its bit, enabled by the
// choices that cover it, and shown if the type has that field. The flags themselves are not
// changed, so the bit of a locked or hidden box is kept.
void CExportDataDlg::ShowFieldFlags() {
    const bool all = (m_iFieldFlags & kAllFields) != 0;
    const bool closed = m_iFileType == kClosedSystemFile;
    const bool data = m_iFileType == kDataFile || m_iFileType == kRecalculatedFile;
    const bool dump = m_iFileType == kDumpFile;
    Window* focus = GetFocus();
    for (const FieldBox& box : FieldBoxes()) {
        CheckDlgButton(box.id, (m_iFieldFlags & box.bit) != 0 ? platform::BST_CHECKED
                                                              : platform::BST_UNCHECKED);
        // "All Fields" makes the single choices pointless, so it locks all boxes but its own.
        bool enable = box.bit == kAllFields || !all;
        // Ca is Cr minus Cd and Ha is Hr minus Hd, so while a difference is chosen the boxes of
        // its two parts are locked.
        if (((box.bit == kCr || box.bit == kCd) && (m_iFieldFlags & kCa) != 0) ||
            ((box.bit == kHr || box.bit == kHd) && (m_iFieldFlags & kHa) != 0)) {
            enable = false;
        }
        EnableDlgItem(*this, box.id, enable);
        SetDlgItemText(box.id, closed ? box.closedLabel : box.label);
        bool show = true;
        if (data) {
            show = box.bit != kRecordNo;
        } else if (dump) {
            show = box.bit != kAtmp && box.bit != kSc;
        } else if (closed) {
            show =
                (box.bit & (kCa | kHa | kLar | kFlow | kRecordNo | kLtc | kTl | kCi | kVpdRh)) == 0;
        } else {
            show = false;
        }
        ShowDlgItem(*this, box.id, show);
    }
    m_definedBox.EnableWindow(!all);
    // A date layout matters only if the date is exported, either by its own box or through "All
    // Fields".
    m_dateFormatBox.EnableWindow(m_bExporting == 0 && (all || (m_iFieldFlags & kDateTime) != 0));
    // The group boxes end below their last shown box.
    const auto fit = [this](uint32_t group, uint32_t last) {
        Window* g = GetDlgItem(group);
        Window* l = GetDlgItem(last);
        if (g != nullptr && l != nullptr) {
            platform::Rect r = g->GetWindowRect();
            // The bottom edge is taken afresh from the last box each time, so repeated calls do
            // not let the group grow.
            r.bottom = l->GetWindowRect().bottom + 7;
            g->MoveWindow(r);
        }
    };
    // Closed system files hide the Ci and TL boxes, so their groups end at boxes 1030 and 1024
    // instead of 1031 and 1027.
    fit(kIdCalculatedGroup, closed ? 1030 : 1031);
    fit(kIdEnvironmentGroup, closed ? 1024 : 1027);
    // The focus is put back on the control that had it before the boxes were changed, unless that
    // control is now hidden.
    if (focus != nullptr && focus->IsWindowVisible()) {
        focus->SetFocus();
    }
}

// "Data only" overrules the other two choices: their boxes and option buttons are locked but their
// bits stay, so clearing it brings the earlier selection back. Dump files do not show the body
// choice.
void CExportDataDlg::ShowInfoFlags() {
    const bool dataOnly = (m_iInfoFlags & kDataOnly) != 0;
    const bool session = (m_iInfoFlags & kSessionInfo) != 0;
    const bool body = (m_iInfoFlags & kBodyInfo) != 0;
    CheckDlgButton(kIdDataOnly, dataOnly ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    CheckDlgButton(kIdSessionInfo, session ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    CheckDlgButton(kIdBodyInfo, body ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    EnableDlgItem(*this, kIdSessionInfo, !dataOnly);
    EnableDlgItem(*this, kIdBodyInfo, !dataOnly);
    EnableDlgItem(*this, kIdSessionOptions, !dataOnly && session);
    EnableDlgItem(*this, kIdBodyOptions, !dataOnly && body);
    ShowDlgItem(*this, kIdBodyInfo, m_iFileType != kDumpFile);
}

// The box has already changed when the click arrives, so its state is read and copied into the
// flag. The redraw follows because one box can lock others, as Ca does with Cr and Cd.
void CExportDataDlg::OnFieldBox(uint32_t id, int32_t bit) {
    if (IsDlgButtonChecked(id) == platform::BST_CHECKED) {
        m_iFieldFlags |= bit;
    } else {
        m_iFieldFlags &= ~bit;
    }
    m_bOptionsChanged = 1;
    ShowFieldFlags();
}

void CExportDataDlg::OnInfoBox(uint32_t id, int32_t bit) {
    const bool checked = IsDlgButtonChecked(id) == platform::BST_CHECKED;
    if (checked) {
        m_iInfoFlags |= bit;
    } else {
        m_iInfoFlags &= ~bit;
    }
    m_bOptionsChanged = 1;
    ShowInfoFlags();
    // Ticking session or body info opens its options at once. The flag is set before that, so the
    // options dialog receives flags that already include it.
    if (checked && bit == kSessionInfo) {
        OnSessionOptions();
    } else if (checked && bit == kBodyInfo) {
        OnBodyOptions();
    }
}

void CExportDataDlg::OnSessionOptions() {
    CHeaderExportOptionsDlg dlg(this);
    // The flags are taken over only if the dialog was confirmed and something was changed;
    // ShowInfoFlags runs either way.
    if (dlg.Run(m_iFileType, m_iInfoFlags, m_szHelpFile) == platform::IDOK && dlg.m_bChanged != 0) {
        m_iInfoFlags = dlg.m_iFlags;
        m_bOptionsChanged = 1;
    }
    ShowInfoFlags();
}

void CExportDataDlg::OnBodyOptions() {
    CBodyExportOptionsDlg dlg(this);
    if (dlg.Run(m_iFileType, m_iInfoFlags, m_szHelpFile) == platform::IDOK && dlg.m_bChanged != 0) {
        m_iInfoFlags = dlg.m_iFlags;
        m_bOptionsChanged = 1;
        // Keeps the flags consistent. Body info with neither comments nor treatments has nothing
        // to write and is cleared; if session info is not chosen either, the export becomes data
        // only. Unticking both details with only body info chosen therefore ends with kDataOnly
        // set.
        if ((m_iInfoFlags & (kComments | kTreatments)) == 0) {
            m_iInfoFlags &= ~kBodyInfo;
        }
        if ((m_iInfoFlags & (kBodyInfo | kSessionInfo)) == 0) {
            m_iInfoFlags |= kDataOnly;
        }
    }
    ShowInfoFlags();
}

void CExportDataDlg::OnDefined() {
    const int selected = m_definedBox.GetCurSel();
    if (selected < 0) {
        return;
    }
    // The entry's text is passed and not its position, because positions differ by type: entry 1
    // is "Pn/Ci only" for a data file but "All CO2 and H2O" for a closed system file.
    m_iFieldFlags = ApplyDefined(m_definedBox.GetLBText(selected), m_iFileType, m_iFieldFlags);
    ShowFieldFlags();
}

// Serves both format lists and compares each with the stored value, so picking the same entry
// again does not count as a change. A selection below 0 means none and is ignored.
void CExportDataDlg::OnFormatChanged() {
    const int date = m_dateFormatBox.GetCurSel();
    const int data = m_dataFormatBox.GetCurSel();
    if (date >= 0 && date != m_iDateFormat) {
        m_iDateFormat = date;
        m_bOptionsChanged = 1;
    }
    if (data >= 0 && data != m_iDataFormat) {
        m_iDataFormat = data;
        m_bOptionsChanged = 1;
    }
}

// Returns the reason why the choices cannot be exported, or an empty text if they can. It uses
// nothing but its arguments, and the field flags are judged before the info flags.
std::string CExportDataDlg::CheckChoices(int32_t fieldFlags, int32_t infoFlags) {
    if (fieldFlags == 0) {
        return "No data selected for export.\r\nPlease select at least one option.";
    }
    if (fieldFlags == kDateTime) {
        return "Only the Date/Time selected for export.\r\nPlease select at least one other "
               "option.";
    }
    // Data only needs no further details, so any session or body bits still set beside it are not
    // examined.
    if ((infoFlags & kDataOnly) != 0) {
        return {};
    }
    // With session info chosen, the answer depends on the header options alone. Only without it
    // must at least one of treatments and comments be set.
    if ((infoFlags & kSessionInfo) != 0) {
        return CHeaderExportOptionsDlg::CheckFlags(infoFlags).empty()
                   ? std::string()
                   : "Please check Header Export Options";
    }
    if ((infoFlags & (kTreatments | kComments)) == 0) {
        return "Please select at least one Export Option";
    }
    return {};
}

void CExportDataDlg::SetStatus(const std::string& text) {
    SetDlgItemText(kIdStatus, text);
}

void CExportDataDlg::EnableExportButtons() {
    EnableDlgItem(*this, kIdExport, m_bFileReady != 0);
    EnableDlgItem(*this, kIdInfo, m_bFileReady != 0);
}

// Returns true when the current file may be left. The question is asked only for a file that is
// loaded and has not been exported since the count was last reset, so a finished export lets the
// user leave without it.
bool CExportDataDlg::CloseCheck() {
    if (m_bExporting != 0) {
        MessageBox("Currently exporting data. Please wait.");
        return false;
    }
    if (m_bFileReady != 0 && m_iExportCount == 0 &&
        MessageBox("Close File without Exporting data?", {}, kQuestion) != platform::IDYES) {
        return false;
    }
    return true;
}

// Asks for a file and makes its type the current one. It returns false on cancel with the path,
// type and flags untouched; on success m_szDataFile is set, but nothing has been opened yet.
bool CExportDataDlg::OpenFileDialog() {
    // The order must match the filter text below, since the dialog's filter index is used directly
    // as an index here. Index 2, for example, is the dump filter and kDumpFile.
    static constexpr int kFilterTypes[] = {kDataFile, kRecalculatedFile, kDumpFile,
                                           kClosedSystemFile};
    platform::FileDialogRequest request;
    request.open = true;
    request.title = "Open Data File...";
    request.filter =
        "Data Files (*.dat)|*.dat|Recalculated Files (*.mod)|*.mod|Dump Files (*.dmp)|*.dmp|"
        "Closed System Files (*.csc)|*.csc||";
    request.defaultExt = ExtensionOf(m_iFileType);
    request.flags =
        platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    if (!m_szDataFile.empty() && CFileHelper::FileExists(m_szDataFile, 0) == 1) {
        request.initialFolder = CFileHelper::GetFolderFromPath(m_szDataFile, 0);
        request.fileName = CFileHelper::GetNameFromPath(m_szDataFile);
    } else {
        request.initialFolder = CFileHelper::JoinPath(m_szUserDir, kDataFolder);
    }
    const auto* const shown =
        std::find(std::begin(kFilterTypes), std::end(kFilterTypes), m_iFileType);
    request.filterIndex =
        shown == std::end(kFilterTypes) ? 0 : static_cast<int>(shown - std::begin(kFilterTypes));
    const std::optional<platform::FileChoice> chosen = GetHost().ChooseFile(request);
    if (!chosen) {
        return false;
    }
    // The filter the person picked says what kind of file they mean, whatever
    // the name's extension; the name gets that kind's extension.
    int newType = m_iFileType;
    if (chosen->filterIndex >= 0 &&
        chosen->filterIndex < static_cast<int>(std::size(kFilterTypes))) {
        newType = kFilterTypes[static_cast<size_t>(chosen->filterIndex)];
    }
    m_szDataFile = CFileHelper::EnsureExtension(chosen->path, ExtensionOf(newType));
    if (newType != m_iFileType) {
        const int oldType = m_iFileType;
        // The working flags are stored in the old type's group before the new type's are fetched,
        // so each group keeps its own choices. Between data and recalculated files the group is
        // the same, and the flags just stored come straight back.
        m_fieldGroups[static_cast<size_t>(GroupOf(oldType))] = m_iFieldFlags;
        m_infoGroups[static_cast<size_t>(GroupOf(oldType))] = m_iInfoFlags;
        m_iFileType = newType;
        m_iFieldFlags = m_fieldGroups[static_cast<size_t>(GroupOf(newType))];
        m_iInfoFlags = m_infoGroups[static_cast<size_t>(GroupOf(newType))];
        // The presets are refilled for the new type before Refresh redraws the rest.
        FillDefinedOptions();
        SelectGraphRecord(newType, oldType, 1);
        Refresh();
    }
    return true;
}

// Asks for a file, opens it, loads it whole and lists its sessions. Each refusal reports its
// reason and returns with m_bFileReady still 0, so Export stays disabled. A menu command also
// resets the export count and status; the calls made at start and after a check keep the status
// text already shown.
void CExportDataDlg::OpenFile(bool fromMenu) {
    if (fromMenu) {
        m_iExportCount = 0;
        SetStatus("");
        m_dataFormatBox.EnableWindow(true);
        m_dateFormatBox.EnableWindow(true);
        SetDlgItemText(kIdExport, "&Export");
    }
    // Readiness is withdrawn before the dialog appears, so cancelling it leaves Export and Info
    // disabled.
    m_bFileReady = 0;
    m_bExporting = 0;
    EnableExportButtons();
    if (!OpenFileDialog()) {
        return;
    }
    CRecordFileReader& reader = *m_reader;
    reader.Close();
    const std::string name = CFileHelper::GetNameFromPath(m_szDataFile);
    if (reader.Open(m_szDataFile, m_iFileType) != 1) {
        const int status = reader.GetStatusCode();
        const int major = reader.GetHeadValue(0);
        const int minor = reader.GetHeadValue(1);
        std::string reason;
        // A different major version is refused either way. A minor version is refused only if it
        // is newer than this program's; for an older one no reason is set, and loading goes on
        // although Open did not return 1.
        if (status == CRecordFile::kMajorDiffers) {
            reason = major < CRecordFile::kHeadMajor
                         ? "File created with an older version of the software."
                         : "File created with a newer version of the software.";
        } else if (status == CRecordFile::kMinorDiffers && minor > CRecordFile::kHeadMinor) {
            reason = "File created with a newer version of the software.";
        } else if (reader.GetLastError().IsNotRegularFile()) {
            reason = CFileHelper::GetExceptionText(reader.GetLastError());
        } else if (status != CRecordFile::kMinorDiffers) {
            reason = CFileHelper::GetStatusText(status);
        }
        if (!reason.empty()) {
            const std::string text =
                platform::Format("Unable to open\r\n'%s'\r\n%s", name.c_str(), reason.c_str());
            SetStatus(text);
            MessageBox(text, {}, kWarning);
            reader.Close();
            return;
        }
    }
    int loaded = 0;
    // A file just written comes with its model, taken once.
    const std::shared_ptr<CRecordFileReader> built = std::move(m_builtModel);
    if (built && reader.LoadBuilt(*built) == 1) {
        loaded = 1;
    } else {
        // The whole file is read before the dialog answers again.
        platform::WaitCursor wait(GetUi()->GetHost());
        CLoadingDlg popup(this);
        popup.Create();
        loaded = reader.Load(&popup, CLoadingDlg::UM_LOADING_TEXT);
        popup.DestroyWindow();
    }
    if (loaded != 1) {
        const int status = reader.GetStatusCode();
        bool check = false;
        // The last check's outcome is cleared first, because OfferCheckedFile below acts on
        // whatever outcome is stored and must not see that of an earlier file.
        ForgetQuickCheckOutcome();
        if (OfferSplitAtHeads(reader, m_iFileType, m_szDataFile, CSessionCountDlg::kAskerExport)) {
            // The reader lets go of the file before OfferCheckedFile, which may call OpenFile
            // again and reuse the same reader.
            reader.Close();
            OfferCheckedFile(m_szDataFile,
                             platform::Format("'%s'\r\nholds several data files one after the "
                                              "other and has not been split.\r\nOpen another "
                                              "file to export.",
                                              name.c_str()));
            return;
        }
        std::string untouched;
        // Too many sessions: the check runs only if the user agrees to split, and a refusal just
        // shows the status. A file with a head but no data is checked without asking.
        if (status == CSessionCountDlg::kResultFull) {
            untouched = platform::Format(
                "'%s'\r\ncontains too many sessions and has not been "
                "split.\r\nOpen another file to export.",
                name.c_str());
            check = MessageBox(platform::Format("The file\r\n'%s'\r\ncontains too many "
                                                "sessions.\r\nSplit the file into sections?",
                                                m_szDataFile.c_str()),
                               {}, platform::MB_YESNO) == platform::IDYES;
            if (!check) {
                SetStatus(untouched);
            }
        } else if (status == CSessionCountDlg::kResultHeadOnly) {
            SetStatus(platform::Format("'%s'\r\nContains no data.\r\nStopping", name.c_str()));
            check = true;
        } else {
            reader.ReportError();
        }
        reader.Close();
        if (check) {
            // The check works on the path, after the reader has been closed. If it changes
            // nothing, the text for a file left unsplit is shown; for a file without data that
            // text is empty, so "Contains no data" stays.
            RunQuickCheck(m_iFileType, m_szDataFile, CSessionCountDlg::kAskerExport, 0);
            OfferCheckedFile(m_szDataFile, untouched);
        }
        return;
    }
    // A file can load without error and still hold no records; it is closed here, so m_bFileReady
    // is set only for a file with something to export.
    if (reader.HasRecords() == 0) {
        SetStatus(platform::Format("'%s'\r\nContains no data suitable for export.\r\nStopping",
                                   name.c_str()));
        reader.Close();
        return;
    }
    if (m_iFileType == kDumpFile && reader.CheckDumpComplete(1) == 0) {
        reader.Close();
        return;
    }
    ShowFieldFlags();
    // Set only after every check has passed; EnableExportButtons then follows it.
    m_bFileReady = 1;
    EnableExportButtons();
    std::string list = platform::Format("\t'%s'\r\n", name.c_str());
    for (int i = 0; i < reader.GetSessionCount(); ++i) {
        list += platform::Format("Session %d\tRecords = %d\r\n", i + 1,
                                 reader.GetSessionRecordCount(i));
    }
    list += "\tPress Export to continue...";
    SetStatus(list);
}

// Acts on the stored outcome of a check. Files made by a split come first, then a cleaned-up file,
// and otherwise the given text is shown if there is one. In the first two cases it calls OpenFile
// again, which may lead back here for the next file; cancelling the Open dialog ends the chain.
void CExportDataDlg::OfferCheckedFile(const std::string& checked, const std::string& untouched) {
    const QuickCheckOutcome& outcome = GetQuickCheckOutcome();
    const std::string name = CFileHelper::GetNameFromPath(checked);
    if (!outcome.splitFiles.empty()) {
        std::string text = platform::Format("'%s'\r\nhas been split into %d file(s):", name.c_str(),
                                            static_cast<int>(outcome.splitFiles.size()));
        for (const std::string& part : outcome.splitFiles) {
            text += "\r\n\t'" + CFileHelper::GetNameFromPath(part) + "'";
        }
        text += "\r\nOpen one of them to export it.";
        SetStatus(text);
        // The parts lie beside the file: the Open dialog starts at the first.
        m_szDataFile = outcome.splitFiles.front();
        OpenFile(false);
        return;
    }
    if (outcome.cleanedUp && outcome.result == CSessionCountDlg::kResultUsable) {
        SetStatus(
            platform::Format("'%s'\r\nhas been cleaned up: its empty sessions were "
                             "removed.\r\nOpen it to export it.",
                             name.c_str()));
        OpenFile(false);
        return;
    }
    if (!untouched.empty()) {
        SetStatus(untouched);
    }
}

// Runs one export from the check of the choices to the state of the buttons afterwards. The
// controls are disabled at the start and settled at the end from the result, so every path after
// the first check has to reach the end.
void CExportDataDlg::Export() {
    const std::string refused = CheckChoices(m_iFieldFlags, m_iInfoFlags);
    if (!refused.empty()) {
        MessageBox(refused);
        return;
    }
    EnableDlgItem(*this, kIdExport, false);
    EnableDlgItem(*this, kIdInfo, false);
    m_dataFormatBox.EnableWindow(false);
    m_dateFormatBox.EnableWindow(false);
    int result = kFailed;
    if (m_bFileReady != 0) {
        // The file does not count as ready while the export runs; the result decides below whether
        // it becomes ready again.
        m_bFileReady = 0;
        // From here on, leaving the file dialog without a name counts as cancelled and not as
        // failed.
        result = kCancelled;
        const bool csv = m_iDataFormat == kCsvDot;
        const char* ext = csv ? "csv" : "tab";
        platform::FileDialogRequest request;
        request.open = false;
        request.title = "Export Data to...";
        request.filter = csv ? "Comma Delimited Export Files (*.csv)|*.csv||"
                             : "Tab Delimited Export Files (*.tab)|*.tab||";
        request.defaultExt = ext;
        request.flags = platform::OFN_PATHMUSTEXIST | platform::OFN_CREATEPROMPT |
                        platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY;
        if (CFileHelper::FileExists(m_szDataFile, 0) == 1) {
            request.initialFolder = CFileHelper::GetFolderFromPath(m_szDataFile, 0);
        }
        const std::string name = CFileHelper::GetNameFromPath(m_szDataFile);
        const std::string dataExt = std::string(".") + ExtensionOf(m_iFileType);
        if (EndsWithNoCase(name, dataExt)) {
            // The data extension is cut off but its dot is kept. "plot.dat" has 8 characters and
            // ".dat" 4, so the first 5, "plot.", are followed by "csv" to give "plot.csv". A name
            // with another ending gets no suggestion.
            request.fileName = name.substr(0, name.size() - dataExt.size() + 1) + ext;
        }
        if (const std::optional<std::string> chosen = GetHost().FileDialog(request)) {
            m_szOutputFile = CFileHelper::EnsureExtension(*chosen, ext);
            result = RunExport();
        }
    }
    // Done and cancelled both leave the loaded file ready for another export, but only done is
    // counted. After a failure RunExport has closed the reader, so the file must be opened again
    // and the count starts from 0.
    if (result == kDone) {
        ++m_iExportCount;
        m_bFileReady = 1;
    } else if (result == kCancelled) {
        m_bFileReady = 1;
    } else {
        m_bFileReady = 0;
        m_iExportCount = 0;
    }
    EnableExportButtons();
    // Once an export has succeeded the button offers to repeat it, for example with other fields
    // or another format.
    SetDlgItemText(kIdExport, m_iExportCount == 0 ? "&Export" : "&Repeat");
    m_dataFormatBox.EnableWindow(true);
    m_dateFormatBox.EnableWindow(true);
}

// Writes the loaded file to m_szOutputFile. An output that cannot be created counts as cancelled,
// since the reader is untouched and another name can be tried. A failure later closes the reader
// and returns kFailed.
int CExportDataDlg::RunExport() {
    const std::string outName = CFileHelper::GetNameFromPath(m_szOutputFile);
    // An older file of that name stays as it is unless the export is put in
    // its place whole.
    const bool existed = CFileHelper::FileExists(m_szOutputFile, 0) == 1;
    CExportOutputFile output(m_szOutputFile);
    if (output.Create() != 1) {
        MessageBox(platform::Format("Unable to open\r\n'%s'\r\n%s", m_szOutputFile.c_str(),
                                    CFileHelper::GetWriteFailureText(output.GetError()).c_str()));
        return kCancelled;
    }
    // Set for the length of the run only; while it is set, CloseCheck, OnInfo and the option
    // commands refuse to act.
    m_bExporting = 1;
    CExportRun run(*m_reader, output.Writer(), GetChoices());
    run.onProgress = [this](const std::string& text) {
        SetStatus(text);
        // The run does not return to the loop: show the progress now.
        if (Window* status = GetDlgItem(kIdStatus)) {
            status->UpdateWindow();
        }
    };
    const int done = run.Run();
    m_bExporting = 0;
    // Finish is called whether or not the run succeeded, and its result is kept apart: it tells a
    // run that stopped early from output that could not be written.
    const int finished = output.Finish();
    m_iErrorCode = run.GetErrorCode();
    m_iErrorLineType = run.GetErrorLineType();
    // Success needs both the run and the finished file.
    if (done == 1 && finished == 1) {
        SetStatus(platform::Format("Export to\r\n'%s'\r\n\t%d of %d Records\r\n\tCompleted.",
                                   outName.c_str(), run.GetRecordsWritten(),
                                   run.GetTotalRecords()));
        LaunchOutput(m_szOutputFile);
        // The reader has to leave its export mode before it can be used again. If it cannot, it is
        // closed and the file counts as failed, although the output has been written.
        if (m_reader->EndMode(ReaderMode::kExportWalk) == 0) {
            m_reader->Close();
            return kFailed;
        }
        return kDone;
    }
    m_reader->Close();
    SetStatus(platform::Format("Export to\r\n'%s'\r\n\tFailed.", outName.c_str()));
    if (finished == 1) {
        // Stopped at a line it could not export: what was written is there.
        AskDeleteOutput("Export Failed", m_szOutputFile);
    } else {
        // Nothing new is on disk, so there is nothing to delete.
        MessageBox(
            platform::Format(
                "Export Failed\r\nUnable to write to\r\n'%s'\r\n%s\r\n%s", m_szOutputFile.c_str(),
                CFileHelper::GetWriteFailureText(output.GetError()).c_str(),
                existed ? "[The existing file was not changed]" : "[No file was written]"),
            {}, kWarning);
    }
    return kFailed;
}

void CExportDataDlg::OnInfo() {
    if (m_bFileReady == 0 || m_bExporting != 0) {
        return;
    }
    ShowInformation(m_iFileType, 4, m_reader->GetCurrentSession());
}

// Offers to save changed options first, then closes if CloseCheck allows it. Answering No there
// keeps the dialog open with the options already saved.
void CExportDataDlg::OnDone() {
    if (m_bOptionsChanged != 0 &&
        MessageBox("Save changes to options?", {}, platform::MB_YESNO) == platform::IDYES) {
        SaveOptionsFile();
    }
    if (CloseCheck()) {
        EndDialog(platform::IDOK);
    }
}

// Enter and Escape arrive as OK and Cancel; both go through OnDone, so neither skips the questions
// about options and the open file.
void CExportDataDlg::OnOK() {
    OnDone();
}

void CExportDataDlg::OnCancel() {
    OnDone();
}

void CExportDataDlg::OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) {
    CAnalysisDlg::OnInitMenuPopup(popup, index, sysMenu);
    // This runs for each popup that opens. One without the Load command is not the options menu
    // and is left alone.
    if (popup.GetMenuState(kCmdLoad, platform::MF_BYCOMMAND) == platform::kMenuError) {
        return;
    }
    const bool idle = m_bExporting == 0;
    SetMenuItemState(kCmdLoad, idle ? 1 : 0, -1);
    SetMenuItemState(kCmdSave, idle ? 1 : 0, -1);
    // Save As copies an existing options file, so it is offered only when there is one.
    SetMenuItemState(kCmdSaveAs, idle && !m_szOptionsFile.empty() ? 1 : 0, -1);
}

// Replaces all choices with those of a loaded options file and marks them unchanged. The current
// flags are picked by m_iFileType, which must be right by then; the caller redraws the controls.
void CExportDataDlg::TakeOptions(const CProcessingOptions& options, const std::string& path) {
    ApplyOptions(options, path);
    m_infoGroups = options.m_contentFlags;
    m_fieldGroups = options.m_columnSelections;
    m_iDateFormat = options.m_dateLayout;
    m_iDataFormat = options.m_dataFormat;
    m_iFieldFlags = m_fieldGroups[static_cast<size_t>(GroupOf(m_iFileType))];
    m_iInfoFlags = m_infoGroups[static_cast<size_t>(GroupOf(m_iFileType))];
    m_bOptionsChanged = 0;
}

int CExportDataDlg::PutOptions(CProcessingOptions& options) {
    // The flags being edited live outside the groups, so they are put back into the current type's
    // group first. Otherwise the edits on screen would be missing from the saved options.
    m_fieldGroups[static_cast<size_t>(GroupOf(m_iFileType))] = m_iFieldFlags;
    m_infoGroups[static_cast<size_t>(GroupOf(m_iFileType))] = m_iInfoFlags;
    options.m_contentFlags = m_infoGroups;
    options.m_columnSelections = m_fieldGroups;
    options.m_dateLayout = m_iDateFormat;
    options.m_dataFormat = m_iDataFormat;
    return StoreOptions(options);
}

// Saves the choices into the options file and returns 1 only if they were written. A missing file
// is asked for and, if still not there, created with defaults. The file is then loaded, changed
// and written back, so settings this dialog does not hold are kept.
int CExportDataDlg::SaveOptionsFile() {
    std::string file =
        m_szOptionsFile.empty()
            ? CFileHelper::JoinPath(m_szUserDir, CProcessingOptions::GetDefaultOptionsFileName())
            : m_szOptionsFile;
    if (CFileHelper::FileExists(file, 0) == 0) {
        if (OptionsFileDialog(file, nullptr, kOptionsSaveAs) == 0 || file.empty()) {
            return 0;
        }
        if (CFileHelper::FileExists(file, 0) == 0) {
            CProcessingOptions created;
            if (created.CreateDefaultFile(file) != 1) {
                MessageBox(platform::Format("Unable to create\r\n'%s'", file.c_str()) +
                           CauseLine(created));
                return 0;
            }
        }
    }
    CProcessingOptions options;
    if (options.LoadFromFile(file, 1) != 1) {
        MessageBox(platform::Format("Unable to open\r\n'%s'", file.c_str()) +
                   RefusalLine(options.GetStatus()));
        return 0;
    }
    if (PutOptions(options) == 0) {
        // A cut path would name another program: nothing is saved.
        MessageBox(platform::Format("The program path\r\n'%s'\r\nis longer than %d characters "
                                    "and cannot be kept in the options file.\r\nOptions not "
                                    "saved.",
                                    m_szProgramPath.c_str(), OutputProgram::kPathChars - 1),
                   {}, kWarning);
        return 0;
    }
    if (options.SaveToFile(file) == 0) {
        MessageBox(platform::Format("Unable to save to\r\n'%s'", file.c_str()) +
                   CauseLine(options));
        return 0;
    }
    // The path and the changed mark are updated only after the write succeeded, so a failed save
    // leaves the options marked as they were.
    m_szOptionsFile = file;
    m_bOptionsChanged = 0;
    return 1;
}

// Changed options are offered for saving before they are replaced. Any result other than done or
// failed, such as a cancelled choice, leaves the current options alone without a message.
void CExportDataDlg::LoadOptionsFile() {
    if (m_bExporting != 0) {
        return;
    }
    if (m_bOptionsChanged != 0 &&
        MessageBox("Save changes to options?", {}, platform::MB_YESNO) == platform::IDYES) {
        SaveOptionsFile();
    }
    CProcessingOptions options;
    std::string path = m_szOptionsFile;
    const int result = LoadOptions(options, path);
    if (result == kDone) {
        TakeOptions(options, path);
        m_dataFormatBox.EnableWindow(true);
        m_dateFormatBox.EnableWindow(true);
        Refresh();
    } else if (result == kFailed) {
        MessageBox("Unable to load options file", {}, kWarning);
    }
}

// Saves under a second name in three steps: create a file with defaults, copy the current options
// file into it, then let SaveOptionsFile write this dialog's choices on top. Without an existing
// options file there is nothing to copy, and it becomes a plain save.
void CExportDataDlg::SaveOptionsAs() {
    if (m_bExporting != 0) {
        return;
    }
    if (m_szOptionsFile.empty() || CFileHelper::FileExists(m_szOptionsFile, 0) == 0) {
        SaveOptionsFile();
        return;
    }
    std::string path = m_szOptionsFile;
    std::string newPath;
    if (OptionsFileDialog(path, &newPath, kOptionsSaveAsSecond) == 0 || newPath.empty()) {
        return;
    }
    CProcessingOptions current;
    CProcessingOptions created;
    if (created.CreateDefaultFile(newPath) != 1) {
        MessageBox(platform::Format("Unable to create Options file '%s'", newPath.c_str()) +
                   CauseLine(created));
        return;
    }
    // If the current file cannot be loaded the copy is skipped, and the new file keeps the
    // defaults until the choices are written. Only a failed write stops here.
    if (current.LoadFromFile(m_szOptionsFile, 1) == 1 && current.SaveToFile(newPath) == 0) {
        MessageBox(platform::Format("Unable to save to Options file '%s'", newPath.c_str()) +
                   CauseLine(current));
        return;
    }
    // SaveOptionsFile writes to m_szOptionsFile, so the new path has to be in place before the
    // call.
    m_szOptionsFile = newPath;
    SaveOptionsFile();
}
