// The run of the extended diagnostics: the choice of tests and file, the
// steps that the analyser's diagnostics lines drive, and the operator's
// prompts.
#include <cmath>

#include "controls/diagnostics/CDiagDlg.h"
#include "controls/diagnostics/CDiagInfoDlg.h"
#include "controls/diagnostics/CExtDiagDlg.h"
#include "platform/core/Text.h"
#include "platform/ui/Messages.h"

using platform::HTREEITEM;

namespace {

// Steps of the run.
constexpr int kStoredZeros = 1;
constexpr int kZeroBlocks = 2;
constexpr int kPromptRefZero = 3;
constexpr int kPromptAnZero = 4;
constexpr int kZeroRefZero = 5;
constexpr int kDiffBalRefZero = 6;
constexpr int kMeasureRefZero = 7;
constexpr int kMeasureAnZero = 8;
constexpr int kMeasureNoZero = 9;
// The step numbers are labels, not an order: 10 runs before 9, and 65 opens the cuvette tests
// before 56. Only OnDLine1 compares a step by size, to tell the stored zeros (1) from what
// follows.
constexpr int kPromptNoZero = 10;
constexpr int kLampsOff = 51;
constexpr int kLampOne = 52;
constexpr int kLampTwo = 53;
constexpr int kHeating = 54;
constexpr int kCooling = 55;
constexpr int kPromptCuvette = 56;
constexpr int kHqvTest = 58;
constexpr int kNoTemperatureControl = 63;
constexpr int kLampsOffBeforeTemperature = 64;
constexpr int kSetProbe = 65;
constexpr int kFlows = 70;
constexpr int kVoltages = 81;

constexpr int kZeroValves = 3;
constexpr int kDiffBalValves = 2;
constexpr int kMeasureValves = 1;
constexpr int kAutoCuvette = 5;
// Caps the warm-up, which OnDLine1 lengthens by one for each cold block; without a cap an analyser
// that stays cold would never leave it.
constexpr int kMaxWarmupBlocks = 20;
constexpr int kPlainZeroBlocks = 4;
constexpr int kWarmAnalyser = 500;
constexpr int kMinuteId = CDiaFile::kMinuteId;

const char* const kWarmup = "Zero Mode [Warmup]";
const char* const kExtended = "Zero Mode [Extended]";
const char* const kNoExtZero = "Zero Mode [No EXT Zero]";

// Ties a step that waits for the operator to its picture and text. A waiting step needs an entry
// here for ShowPrompt and a successor in OnContinue.
struct Prompt {
    int step;
    int picture;
    const char* text;
};
constexpr Prompt kPrompts[] = {
    {kPromptRefZero, 214, "External Zero to REF IN please....button to continue"},
    {kPromptAnZero, 215, "External Zero to AN IN please....button to continue"},
    {kPromptNoZero, 216, "Please remove External Zero....button to continue"},
    {kPromptCuvette, 217, "Please connect cuvette gas,open,light unit....button to continue"},
};

std::string FlowLabel(int iFlow) {
    return platform::Format("%dmls/min", iFlow);
}

// A D4 condition of a step: the output's value, what it should be, the
// command's action and the text shown while it is sent.
struct Condition {
    int value;
    int wanted;
    int action;
    const char* text;
};

}  // namespace

// --- start ------------------------------------------------------------------

void CExtDiagDlg::BackToIdle() {
    m_iPhase = kIdle;
    SetButtonText(IDC_START, "Start Extended Diagnostics");
    EnableButton(IDC_START, true);
}

void CExtDiagDlg::StartRun() {
    // The selection dialog is still up in an outer call of this method. Ending it lets that call
    // return from DoModal and clean up.
    if (m_pInfoDlg) {
        m_pInfoDlg->EndDialog(platform::IDCANCEL);
        return;
    }
    m_pInfoDlg = std::make_unique<CDiagInfoDlg>(this);
    // DoModal runs its own message loop, so this dialog may be closed before it returns. That is
    // why the pointer and the window are tested again below.
    const int result = m_pInfoDlg->DoModal();
    if (result == platform::IDOK) {
        m_iAnalyserTests = m_pInfoDlg->AnalyserTests;
        m_iCuvetteTests = m_pInfoDlg->CuvetteTests;
        m_iLightTests = m_pInfoDlg->LightUnitTests;
        m_iTemperatureTests = m_pInfoDlg->TemperatureTests;
        // The minutes serve as a count of blocks in the zero phase, and count for nothing when the
        // analyser tests are left out.
        m_iExtendedZero = m_iAnalyserTests ? m_pInfoDlg->ExtendedZeroMinutes : 0;
    }
    const std::string comment = m_pInfoDlg ? m_pInfoDlg->Comment : std::string();
    m_pInfoDlg.reset();
    // The order matters: the file is asked for only after OK and while the window still exists.
    // The window is tested once more inside, since idle state can only be shown on a live dialog.
    if (result != platform::IDOK || !IsWindow() || !CreateRunFile()) {
        if (IsWindow()) {
            BackToIdle();
        }
        return;
    }
    m_iRunEnd = kRunGoing;
    m_tree.DeleteAllItems();
    m_rootItem = m_groupItem = AddItem("Analyser Diagnostics", platform::TVI_ROOT);
    m_phaseItem = 0;
    m_iPhase = kAnalyserPhase;
    m_iStep = kStoredZeros;
    // Counters and wanted states start afresh; -1 for valves or probe means that nothing is asked
    // of the analyser.
    m_iBlockSamples = 0;
    m_iBlocksDone = 0;
    m_iWarmup = 0;
    m_iValveMode = -1;
    m_iProbe = -1;
    // A failed Write has already reported the error and ended the dialog, so the only thing left
    // is to return.
    if (!Write(CDiaFile::Head(Stamp(), m_host.FormatHardwareInfo(1),
                              m_host.FormatCalibrationFactors(), comment))) {
        return;
    }
    m_sections.clear();
    m_szGroup = "Analyser";
    m_szPhase = "Stored Zeros";
    // An empty line adds no row; the call only brings the section into view.
    RecordAndShow(m_szGroup, m_szPhase, {}, m_iStep);
    if (m_iAnalyserTests) {
        if (!Write(CDiaFile::TitleLine("Analyser Diagnostics") +
                   CDiaFile::SectionLine("D1", m_szGroup, m_szPhase))) {
            return;
        }
        m_groupItem = AddItem("Analyser", m_rootItem);
        SetViewMode(kTableAndChart, 0);
        RequestScreen(1, "Switching to Analyser Diagnostics");
        return;
    }
    // The empty group puts the "not performed" item straight under the root.
    NotPerformed(m_rootItem, {});
    StartCuvetteTests();
}

bool CExtDiagDlg::CreateRunFile() {
    for (;;) {
        // A file that cannot be created leads back to the chooser, until one works or either
        // dialog is cancelled.
        if (!ChooseDiagnosticsFile(true)) {
            return false;
        }
        if (m_file.Create(m_szFilePath)) {
            return true;
        }
        // Nothing of a run is kept without its file: say so before it starts.
        if (MessageBox(platform::Format("Unable to create the diagnostics file '%s'.\r\nPlease "
                                        "choose another file, or Cancel.",
                                        m_szFilePath.c_str()),
                       {}, platform::MB_OKCANCEL | platform::MB_ICONWARNING) != platform::IDOK) {
            return false;
        }
    }
}

// After false the run is over: the phase is idle, so the line handlers ignore whatever still
// arrives.
bool CExtDiagDlg::Write(const std::string& text) {
    if (m_file.WriteLine(text)) {
        return true;
    }
    StopOnWriteError();
    return false;
}

void CExtDiagDlg::StopOnWriteError() {
    // What was written stays; nothing more is measured without a file.
    m_file.Close();
    // The state is cleared before the message box, because diagnostics lines can still come in
    // while it is open and must find no running phase. The window may also go away meanwhile,
    // hence the test after it.
    m_iRunEnd = kRunStopped;
    m_iPhase = kIdle;
    m_iStep = -1;
    m_iScreen = -1;
    MessageBox(platform::Format("Writing to the diagnostics file '%s' failed.\r\nThe Extended "
                                "Diagnostics have stopped; what was written is kept.",
                                m_szFilePath.c_str()),
               {}, platform::MB_OK | platform::MB_ICONWARNING);
    if (IsWindow()) {
        ClearAll();
        EndDialog(platform::IDCANCEL);
    }
}

std::string CExtDiagDlg::Stamp() const {
    return CDiaFile::GetUtcTimeStamp(m_host.GetClock());
}

HTREEITEM CExtDiagDlg::AddItem(const std::string& text, HTREEITEM parent) {
    const HTREEITEM item = m_tree.InsertItem(text, parent);
    // The parent is expanded after the insertion, as a tree item without children has nothing to
    // expand.
    if (parent != platform::TVI_ROOT && parent != 0) {
        m_tree.Expand(parent, platform::TVE_EXPAND);
    }
    return item;
}

void CExtDiagDlg::NotPerformed(HTREEITEM parent, const std::string& group) {
    const HTREEITEM under = group.empty() ? parent : AddItem(group, parent);
    AddItem(kNotPerformed, under);
    m_tree.Expand(under, platform::TVE_EXPAND);
}

void CExtDiagDlg::RequestScreen(int iScreen, const std::string& text) {
    // This is the screen asked for, not one confirmed. Each line handler compares it with its own
    // number, so late lines of the previous screen are dropped.
    m_iScreen = iScreen;
    m_host.SetDiagScreen(iScreen);
    m_chart.SetText(text);
}

// --- the operator -----------------------------------------------------------

void CExtDiagDlg::ShowPrompt(int iStep) {
    for (const Prompt& prompt : kPrompts) {
        if (prompt.step != iStep) {
            continue;
        }
        // The start button doubles as the continue button while a prompt is up. A step that is not
        // in the table changes nothing.
        SetButtonText(IDC_START, "... to continue");
        EnableButton(IDC_START, true);
        SetViewMode(kChartOnly, prompt.picture);
        m_chart.SetText(prompt.text);
    }
}

void CExtDiagDlg::OnContinue() {
    // Maps the waiting step to the one that measures: 3 to 5, 4 to 8, 10 to 9, and 56 to 58 in the
    // cuvette phase. It stays -1 when no prompt is waiting, and the click is then ignored.
    int next = -1;
    if (m_iPhase == kAnalyserPhase) {
        next = m_iStep == kPromptRefZero  ? kZeroRefZero
               : m_iStep == kPromptAnZero ? kMeasureAnZero
               : m_iStep == kPromptNoZero ? kMeasureNoZero
                                          : -1;
    } else if (m_iPhase == kCuvettePhase && m_iStep == kPromptCuvette) {
        next = kHqvTest;
    }
    if (next < 0) {
        return;
    }
    // Changing the step is all that resumes the run; the next diagnostics line is then recorded or
    // answered with a command.
    m_iStep = next;
    SetButtonText(IDC_START, "");
    EnableButton(IDC_START, false);
    SetViewMode(kTableAndChart, 0);
}

// --- recording --------------------------------------------------------------

bool CExtDiagDlg::CountReading(const std::string& sample, const std::string& minute) {
    // File first, then display: a reading that could not be written is neither shown nor counted.
    if (!Write(sample)) {
        return false;
    }
    RecordAndShow(m_szGroup, m_szPhase, sample, m_iStep);
    // Readings 1 to 37 return here. The 38th goes on to write the minute row, built by the callers
    // from that same reading, and restarts the count. False can also mean a failed write.
    if (++m_iBlockSamples < kBlockReadings) {
        return false;
    }
    if (!Write(minute)) {
        return false;
    }
    RecordAndShow(m_szGroup, m_szPhase, minute, m_iStep);
    m_iBlockSamples = 0;
    return true;
}

void CExtDiagDlg::NewPhase(const std::string& label) {
    // Group, group item and screen must already be those of the new phase, since the heading and
    // the tree use them. With screen 3, group "Flows" and label "450mls/min" the section is headed
    // as "D3".
    m_szPhase = label;
    m_phaseItem = AddItem(label, m_groupItem);
    Write(CDiaFile::SectionLine(platform::Format("D%d", m_iScreen), m_szGroup, m_szPhase));
}

// --- analyser tests ---------------------------------------------------------

void CExtDiagDlg::OnStoredZero(int iIndex, float fRZH, float fAZH, float fRZC, float fAZC, int iDay,
                               int iMonth, int iHour) {
    if (m_iPhase != kAnalyserPhase || m_iScreen != 1 || m_iStep != kStoredZeros) {
        return;
    }
    // The column heading goes in once, ahead of the first row.
    if (iIndex == 1 && !Write(CDiaFile::StoredZeroColumns())) {
        return;
    }
    const std::string row =
        CDiaFile::StoredZeroRow(iIndex, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
    if (!Write(row)) {
        return;
    }
    RecordAndShow("Analyser", "Stored Zeros", row, m_iStep);
    // Index 7 closes the table. Until then the step stays the same and further rows are awaited.
    if (iIndex < 7) {
        return;
    }
    // Nothing is sent here. OnDLine1 asks for these valves when a line shows another mode.
    m_iValveMode = kZeroValves;
    m_iStep = kZeroBlocks;
    AddItem("Stored Zeros", m_groupItem);
    if (!Write(CDiaFile::ColumnLine(1))) {
        return;
    }
    m_szGroup = "Analyser";
    // The zero phase has no name yet, because it depends on the first fALT reading. ApplyZeroLabel
    // later fills in this blank tree item.
    m_szPhase.clear();
    m_phaseItem = AddItem("", m_groupItem);
    RecordAndShow(m_szGroup, m_szPhase, {}, m_iStep);
}

void CExtDiagDlg::OnDLine1(int iMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                           float fATMP, float fPDIFF, float fAFlow, float fRFlow) {
    if (m_iPhase != kAnalyserPhase || m_iScreen != 1 || m_iStep < kZeroBlocks) {
        return;
    }
    // The command is repeated with each line until the analyser reports the wanted mode, so a
    // command that had no effect is simply sent again.
    if (m_iValveMode != -1 && iMode != m_iValveMode) {
        m_host.SetD1Valves(m_iValveMode);
        m_chart.SetText("Setting Valve Mode");
    }
    // While a prompt is up the list keeps showing live readings, but nothing is written or
    // counted. The valves are still held by the test above.
    if (m_iStep == kPromptRefZero || m_iStep == kPromptAnZero || m_iStep == kPromptNoZero) {
        m_list.AddReading(iMode, fRMC, fAMC, fRMH, fAMH, fRFlow, fAFlow, fALT, false, {}, {});
        RecordAndShow(m_szGroup, m_szPhase, {}, m_iStep);
        return;
    }
    if (m_iStep == kZeroBlocks) {
        // Done before the valve test below, so the phase gets its name and heading even while the
        // valves are still changing.
        ApplyZeroLabel(fALT);
        // Naming the phase writes to the file; if that failed, the run has ended inside the call.
        if (m_iPhase != kAnalyserPhase) {
            return;
        }
    }
    // Readings taken in another valve mode do not belong to this phase and are left out.
    if (iMode != m_iValveMode) {
        return;
    }
    const std::string stamp = Stamp();
    // Sample and minute row differ only in their id; both carry the same stamp and the same
    // values.
    auto row = [&](int iId) {
        return CDiaFile::D1Row(iId, stamp, iMode, fRMH, fAMH, fRMC, fAMC, fRFlow, fAFlow, fALT,
                               fATMP, fPDIFF);
    };
    const std::string sample = row(0);
    if (!Write(sample)) {
        return;
    }
    RecordAndShow(m_szGroup, m_szPhase, sample, m_iStep);
    // The same block rule as in CountReading, kept by hand because the list is told of the block's
    // end between the sample and the minute row. A change to one must be made in the other.
    ++m_iBlockSamples;
    const bool blockDone = m_iBlockSamples >= kBlockReadings;
    m_list.AddReading(iMode, fRMC, fAMC, fRMH, fAMH, fRFlow, fAFlow, fALT, blockDone, {}, {});
    if (!blockDone) {
        return;
    }
    // A cold block lengthens the warm-up before ZeroBlockEnd counts it, so the blocks still to go
    // stay the same: 15 planned and 0 done become 16 and 1. At 20 the growth stops and the count
    // catches up.
    if (fALT < kWarmAnalyser) {
        m_iWarmup = std::min(m_iWarmup + 1, kMaxWarmupBlocks);
    }
    const std::string minute = row(kMinuteId);
    if (!Write(minute)) {
        return;
    }
    RecordAndShow(m_szGroup, m_szPhase, minute, m_iStep);
    m_iBlockSamples = 0;
    if (m_iStep == kZeroBlocks) {
        ZeroBlockEnd();
    } else {
        AnalyserBlockEnd();
    }
}

void CExtDiagDlg::ApplyZeroLabel(float fALT) {
    // W, E and B are the blocks of warm-up, of extended zero and those finished. With W = 10 and E
    // = 5, and no cold block adding to W, blocks 0 to 9 are warm-up, 10 to 14 extended and the
    // rest plain.
    const int W = m_iWarmup;
    const int E = m_iExtendedZero;
    const int B = m_iBlocksDone;
    std::string label;
    if (fALT < kWarmAnalyser && W <= 0) {
        // The colder the start, the longer the warm-up: an fALT of 250 gives 10 blocks, 450 gives
        // 1. Once set, W is above zero and this branch is not taken again in the run.
        m_iWarmup = fALT < 200 ? 15 : fALT < 300 ? 10 : fALT < 400 ? 5 : 1;
        label = kWarmup;
    } else if (E > 0) {
        if (B >= W) {
            label = B < W + E ? kExtended : kNoExtZero;
        }
    } else if (B >= W) {
        label = kNoExtZero;
    }
    // An empty label means the warm-up goes on. The same label again must not write a second
    // heading, as this runs for each reading of the zero phase.
    if (label.empty() || label == m_szPhase) {
        return;
    }
    const std::string old = m_szPhase;
    m_szPhase = label;
    if (!Write(CDiaFile::SectionLine("D1", m_szGroup, m_szPhase))) {
        return;
    }
    // The first label takes over the blank item made after the stored zeros; a later phase gets an
    // item of its own.
    if (old.empty() || label == kWarmup) {
        m_tree.SetItemText(m_phaseItem, label);
    } else {
        // The finished phase loses its counter.
        m_tree.SetItemText(m_phaseItem, old);
        m_phaseItem = AddItem(label, m_groupItem);
    }
    m_tree.Expand(m_groupItem, platform::TVE_EXPAND);
}

void CExtDiagDlg::ZeroBlockEnd() {
    const int W = m_iWarmup;
    const int E = m_iExtendedZero;
    const int B = ++m_iBlocksDone;
    // The zero phase lasts W + E + 4 blocks. With W = 10 and E = 5, block 3 shows "3 of 10", block
    // 12 "2 of 5" and block 17 "2 of 4"; block 19 ends the phase.
    if (E + W + kPlainZeroBlocks - B > 0) {
        const std::string counter = B < W ? platform::Format("%d of %d", B, W)
                                    : B < W + E
                                        ? platform::Format("%d of %d", B - W, E)
                                        : platform::Format("%d of %d", B - W - E, kPlainZeroBlocks);
        m_tree.SetItemText(m_phaseItem, m_szPhase + " " + counter);
        return;
    }
    m_iStep = kPromptRefZero;
    ShowPrompt(m_iStep);
    // Removes the counter while the item and label are still those of the finished phase; NewPhase
    // replaces both.
    m_tree.SetItemText(m_phaseItem, m_szPhase);
    m_szGroup = "Analyser";
    // The heading is written while the prompt is still up, so the readings that follow the button
    // fall under it. The valves stay in zero mode for that block.
    NewPhase("Zero Mode [REF EXT Zero]");
    RecordAndShow(m_szGroup, m_szPhase, {}, m_iStep);
}

void CExtDiagDlg::AnalyserBlockEnd() {
    // From here on each step is a single block. The valves go from zero to balance to measure with
    // the gas at REF, then stay at measure for the AN and no-gas blocks, each behind its own
    // prompt.
    ++m_iBlocksDone;
    switch (m_iStep) {
        case kZeroRefZero:
            m_iValveMode = kDiffBalValves;
            m_iStep = kDiffBalRefZero;
            NewPhase("DB Mode [REF EXT Zero]");
            break;
        case kDiffBalRefZero:
            m_iValveMode = kMeasureValves;
            m_iStep = kMeasureRefZero;
            NewPhase("Measure Mode [REF EXT Zero]");
            break;
        case kMeasureRefZero:
            m_iStep = kPromptAnZero;
            ShowPrompt(m_iStep);
            NewPhase("Measure Mode [AN EXT Zero]");
            break;
        case kMeasureAnZero:
            m_iStep = kPromptNoZero;
            ShowPrompt(m_iStep);
            NewPhase("Measure Mode [No EXT Zero]");
            break;
        case kMeasureNoZero:
            m_iValveMode = -1;
            // The lamp and temperature choices are read only along the cuvette steps, so leaving
            // those out passes over them as well.
            if (m_iCuvetteTests) {
                StartCuvetteTests();
            } else {
                NotPerformed(platform::TVI_ROOT, "Cuvette Diagnostics");
                StartVoltageTests();
            }
            break;
        default:
            break;
    }
}

// --- cuvette tests ----------------------------------------------------------

void CExtDiagDlg::StartCuvetteTests() {
    m_iValveMode = -1;
    m_iBlockSamples = 0;
    m_iBlocksDone = 0;
    // OnDLine2 asks for this probe until the analyser reports it, and records nothing before that.
    m_iProbe = kAutoCuvette;
    m_rootItem = m_groupItem = AddItem("Cuvette Diagnostics", platform::TVI_ROOT);
    m_phaseItem = AddItem("Set Probe Type", m_rootItem);
    m_tree.Expand(m_rootItem, platform::TVE_EXPAND);
    m_iPhase = kCuvettePhase;
    m_iStep = kSetProbe;
    SetViewMode(kTableAndChart, 0);
    RequestScreen(2, m_iAnalyserTests ? "Switching to Cuvette Diagnostics"
                                      : "Switching to Cuvette Temperatures");
    Write(CDiaFile::TitleLine("Cuvette Diagnostics") + CDiaFile::ColumnLine(2));
}

void CExtDiagDlg::OnDLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                           int iHQVState, int iProbe) {
    if (m_iPhase != kCuvettePhase || m_iScreen != 2) {
        return;
    }
    if (m_iProbe != -1 && iProbe != m_iProbe) {
        m_host.SetD2Probe(m_iProbe);
        m_chart.SetText("Setting Probe Type");
        return;
    }
    // This line only confirms the probe and is not recorded. The section is headed here and the
    // operator is prompted for the gas.
    if (m_iStep == kSetProbe) {
        m_chart.SetText("");
        m_iStep = kPromptCuvette;
        m_szGroup = "HQV Test";
        m_szPhase = "Temperatures";
        if (!Write(CDiaFile::SectionLine("D2", m_szGroup, m_szPhase))) {
            return;
        }
        ShowPrompt(m_iStep);
        m_iBlockSamples = 0;
        m_iBlocksDone = 0;
        // The item made for setting the probe is reused as the parent of the test's results.
        m_tree.SetItemText(m_phaseItem, "HQV Test");
        return;
    }
    // Lines that arrive while the cuvette prompt is up are dropped until the button moves the step
    // on.
    if (m_iStep != kHqvTest) {
        return;
    }
    // The test does not wait for the cuvette's events: the chart marks the
    // ones the readings show.
    m_fAmbient = fTAMB;
    const std::string stamp = Stamp();
    auto row = [&](int iId) {
        return CDiaFile::D2Row(iId, stamp, fTAMB, fTCUV, fTLEAF, fTBLENDER, fRAD, iHQVState,
                               iProbe);
    };
    if (!CountReading(row(0), row(kMinuteId))) {
        return;
    }
    // The test takes two blocks, 76 readings, under one heading.
    if (++m_iBlocksDone < 2) {
        return;
    }
    AddItem("Temperatures", m_phaseItem);
    StartFlowTests();
}

void CExtDiagDlg::StartFlowTests() {
    m_szGroup = "Flows";
    m_groupItem = AddItem("Flows", m_rootItem);
    m_iBlockSamples = 0;
    m_iBlocksDone = 0;
    m_iFlow = 450;
    m_iStep = kFlows;
    SetViewMode(kTableAndChart, 0);
    // The screen must be set before NewPhase below, which takes the section key "D3" from it.
    RequestScreen(3, "Switching to Flows");
    if (!Write(CDiaFile::ColumnLine(3))) {
        return;
    }
    NewPhase(FlowLabel(m_iFlow));
}

void CExtDiagDlg::OnDLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow,
                           float fFlow, float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN) {
    if (m_iPhase != kCuvettePhase || m_iScreen != 3 || m_iStep != kFlows) {
        return;
    }
    // Compared exactly, which works because the flows asked for are whole numbers that a float
    // holds without error. Any other set value sends the command again and the reading is not
    // recorded.
    if (fFlowSet != static_cast<float>(m_iFlow)) {
        m_host.SetD3Flow(2, static_cast<float>(m_iFlow));
        m_chart.SetText("Setting Flow");
        return;
    }
    const std::string stamp = Stamp();
    auto row = [&](int iId) {
        return CDiaFile::D3Row(iId, stamp, fANFlow, fRFlow, fSamDrv, fFFlow, fCFlow, fFlow,
                               fFlowSet, fFlowCN, fCO2CN, fMBCN);
    };
    if (!CountReading(row(0), row(kMinuteId))) {
        return;
    }
    // One block per flow, in the order 450, 150, 300; reaching 300 is what ends the flow tests.
    if (m_iFlow != 300) {
        m_iFlow = m_iFlow == 450 ? 150 : 300;
        NewPhase(FlowLabel(m_iFlow));
        return;
    }
    m_iBlockSamples = 0;
    m_iBlocksDone = 0;
    if (m_iLightTests) {
        StartLampTests();
    } else if (m_iTemperatureTests) {
        NotPerformed(m_rootItem, "Light Unit");
        // The lamps go off before the temperature tests all the same.
        m_iStep = kLampsOffBeforeTemperature;
        RequestScreen(4, "Switching to Cuvette Temp/Light Control");
        // StartLampTests writes these column names itself. On this path it is passed over, and
        // StartTemperatureTests does not write them.
        Write(CDiaFile::ColumnLine(4));
    } else {
        NotPerformed(m_rootItem, "Light Unit");
        NotPerformed(m_rootItem, "Temperature Control");
        StartVoltageTests();
    }
}

void CExtDiagDlg::StartLampTests() {
    m_szGroup = "Light Unit";
    m_groupItem = AddItem("Light Unit", m_rootItem);
    m_iStep = kLampsOff;
    RequestScreen(4, "Switching to Cuvette Temp/Light Control");
    if (!Write(CDiaFile::ColumnLine(4))) {
        return;
    }
    // The label gives the wanted values of the two lamps, first lamp first.
    NewPhase("0,0");
}

void CExtDiagDlg::StartTemperatureTests() {
    // Relies on screen 4 being on and its column line written, which both ways into this step have
    // done.
    m_iStep = kHeating;
    m_szGroup = "Temperature Control";
    m_groupItem = AddItem("Temperature Control", m_rootItem);
    NewPhase("Heating");
}

void CExtDiagDlg::OnDLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                           int iTPOL) {
    if (m_iPhase != kCuvettePhase || m_iScreen != 4) {
        return;
    }
    // The fractions are cut off before comparing, so 255.4 meets a wanted 255 and 0.6 counts as 0.
    const int lamp1 = static_cast<int>(fLTCN1);
    const int lamp2 = static_cast<int>(fLTCN2);
    const int control = static_cast<int>(fTLCN);
    std::vector<Condition> conditions;
    const Condition lamp1Off{lamp1, 0, 1, "Setting L1 OFF"};
    const Condition lamp2Off{lamp2, 0, 2, "Setting L2 OFF"};
    const Condition controlOn{control, 100, 3, "Setting Temperature D/A"};
    switch (m_iStep) {
        case kLampsOff:
        case kLampsOffBeforeTemperature:
            conditions = {lamp1Off, lamp2Off};
            break;
        case kLampOne:
            conditions = {{lamp1, 255, 1, "Setting L1 ON"}, lamp2Off};
            break;
        case kLampTwo:
            conditions = {lamp1Off, {lamp2, 255, 2, "Setting L2 ON"}};
            break;
        case kHeating:
            // Conditions are met in the order listed, so the polarity is asked for before the
            // control output is turned up.
            conditions = {{iTPOL, 255, 4, "Setting Heating ON"}, controlOn};
            break;
        case kCooling:
            conditions = {{iTPOL, 0, 4, "Setting Cooling ON"}, controlOn};
            break;
        case kNoTemperatureControl:
            conditions = {{control, 0, 3, "Setting Temperature Control OFF"}};
            break;
        default:
            return;
    }
    for (const Condition& c : conditions) {
        if (c.value != c.wanted) {
            // One command per line: the first unmet condition is sent and the others wait for
            // later lines. No reading is recorded until all of them hold.
            m_host.SetD4Value(c.action, static_cast<float>(c.wanted));
            m_chart.SetText(c.text);
            return;
        }
    }
    // This step records nothing. The first line that shows both lamps off moves the run on,
    // whether or not the lamp tests ran.
    if (m_iStep == kLampsOffBeforeTemperature) {
        if (m_iTemperatureTests) {
            StartTemperatureTests();
        } else {
            NotPerformed(m_rootItem, "Temperature Control");
            StartVoltageTests();
        }
        return;
    }
    const std::string stamp = Stamp();
    auto row = [&](int iId) {
        return CDiaFile::D4Row(iId, stamp, fPARM, fTCUV, fLTCN1, fLTCN2, fTLCN, iTPOL);
    };
    if (!CountReading(row(0), row(kMinuteId))) {
        return;
    }
    switch (m_iStep) {
        case kLampsOff:
            m_iStep = kLampOne;
            NewPhase("255,0");
            break;
        case kLampOne:
            m_iStep = kLampTwo;
            NewPhase("0,255");
            break;
        case kLampTwo:
            // No new heading here: the next step only turns the second lamp off, and then picks
            // temperature or voltage tests.
            m_iStep = kLampsOffBeforeTemperature;
            break;
        case kHeating:
            // Only the polarity changes from heating to cooling; the output stays at 100 and is
            // brought to 0 in the step after.
            m_iStep = kCooling;
            m_szGroup = "Temperature Control";
            NewPhase("Cooling");
            break;
        case kCooling:
            m_iStep = kNoTemperatureControl;
            NewPhase("None");
            break;
        case kNoTemperatureControl:
            // Reached only after a full block with the control output at 0, so temperature control
            // is off before the cuvette tests end.
            StartVoltageTests();
            break;
        default:
            break;
    }
}

// --- voltage tests and the end ----------------------------------------------

void CExtDiagDlg::StartVoltageTests() {
    m_rootItem = AddItem("PELNO Diagnostics", platform::TVI_ROOT);
    m_groupItem = AddItem("PELNO", m_rootItem);
    m_phaseItem = AddItem("Voltages", m_groupItem);
    m_tree.Expand(m_rootItem, platform::TVE_EXPAND);
    // Set directly and not through NewPhase, since the title and column names have to come before
    // the section line in the file.
    m_szGroup = "PELNO";
    m_szPhase = "Voltages";
    m_iBlockSamples = 0;
    m_iPhase = kVoltagePhase;
    m_iStep = kVoltages;
    m_iProbe = -1;
    SetViewMode(kTableAndChart, 0);
    RequestScreen(5, "Switching to Voltages Diagnostics");
    Write(CDiaFile::TitleLine("PELNO Diagnostics") + CDiaFile::ColumnLine(5) +
          CDiaFile::SectionLine("D5", m_szGroup, m_szPhase));
}

void CExtDiagDlg::OnDLine5(float fBOARDV, float fHQVV, float fLBAT, float fRBAT, int iGKQBAT) {
    if (m_iPhase != kVoltagePhase || m_iScreen != 5) {
        return;
    }
    const std::string stamp = Stamp();
    auto row = [&](int iId) {
        return CDiaFile::D5Row(iId, stamp, fBOARDV, fHQVV, fLBAT, fRBAT, iGKQBAT);
    };
    // A single block ends the run. If a write fails CountReading gives false, so a stopped run
    // does not reach Complete.
    if (CountReading(row(0), row(kMinuteId))) {
        Complete();
    }
}

void CExtDiagDlg::Complete() {
    // Going idle first makes the handlers refuse lines that arrive while the end is being written
    // and announced.
    m_iPhase = kIdle;
    m_iStep = -1;
    m_iScreen = -1;
    m_iPictureId = 0;
    m_chart.SetPicture(0);
    const std::string text = platform::Format(
        "Extended Diagnostics Completed\r\n\r\nThe data can be reviewed from the 'Report "
        "Tab'\r\n\r\nSee '%s'",
        m_szFilePath.c_str());
    m_chart.SetText(text);
    AddItem(text, platform::TVI_ROOT);
    // The review takes a file without this line as one that ended early, so it is written last,
    // after all readings. If it fails, the run ends as stopped and not as completed.
    if (!Write(CDiaFile::TitleLine("Extended Diagnostics Completed"))) {
        return;
    }
    m_file.Close();
    m_iRunEnd = kRunCompleted;
    m_host.SetExtendedRunning(0);
    m_iBlockSamples = 0;
    MessageBox("Extended Diagnostics Completed", {},
               platform::MB_OK | platform::MB_ICONINFORMATION);
    // The dialog may have been closed while the message was open.
    if (IsWindow()) {
        EndDialog(platform::IDOK);
    }
}
