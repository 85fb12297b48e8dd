/*
 * Holds the recording settings of one record and turns them, together with response details, into
 * rows of a two-column list. LoadFromItem must accept an item before FillRecordingList can show
 * more than an unknown type. The row helpers share a row counter passed by reference, so rows
 * appear in the order of the calls. FillControlRows works apart from the stored settings and adds
 * four control rows at a position the caller gives.
 */
#include "analysis/dialogs/CRecordingInfo.h"

#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "platform/core/Text.h"

using platform::Format;

void CRecordingInfo::Reset() {
    // -1 lies outside the 0 to 4 range that IsValidType accepts, so it can't be taken for one of
    // those types.
    m_recordingType = -1;
    m_interval = 0.0f;
    m_steadyPn = 0.0f;
    m_recordsPerBlock = 0;
    m_blockInterval = 0.0f;
}

int CRecordingInfo::IsValidType(int type) {
    return (type >= 0 && type <= 4) || type == kBatchResponse ? 1 : 0;
}

int CRecordingInfo::LoadFromItem(const CRecordingItem& item) {
    // Clears first, so a refused item returns 0 without leaving values of the previous one behind.
    Reset();
    if (item.IsPresent() == 0 || IsValidType(item.GetRecordingType()) == 0) {
        return 0;
    }
    m_recordingType = item.GetRecordingType();
    m_interval = item.GetInterval();
    m_steadyPn = item.GetSteadyPn();
    m_recordsPerBlock = item.GetRecordsPerBlock();
    m_blockInterval = item.GetBlockInterval();
    return 1;
}

std::string CRecordingInfo::GetTypeText(int type) {
    switch (type) {
        case kKeypress:
            return "Keypress";
        case kTimed:
            return "Timed";
        case kResponse:
            return "Response";
        case kBatchResponse:
            return "Batch Response";
        default:
            return "Recording Type not understood";
    }
}

std::string CRecordingInfo::GetRecordingModeText(int mode) {
    switch (mode) {
        case 100:
            return "Not Recording";
        case 200:
            return "Real Time Data";
        case 201:
            return "Current Data";
        case 202:
            return "Data Dump";
        default:
            // The number is kept in the text so that an unlisted mode can still be identified in
            // the list.
            return Format("Unknown Recording Mode [%d]", mode);
    }
}

std::string CRecordingInfo::GetResponseModeText(int flag) {
    // Only 1 counts as automatic; every other value reads as manual.
    return flag == 1 ? "Automatic" : "Manual";
}

void CRecordingInfo::AddRow(platform::ListView* list, int& row, const std::string& label,
                            const std::string& value) {
    list->InsertItem(row, label);
    // An empty value leaves the second column unset, which is how heading rows are made. The
    // counter moves on in either case, so the next row lands below.
    if (!value.empty()) {
        list->SetItemText(row, 1, value);
    }
    ++row;
}

void CRecordingInfo::FillRecordingList(platform::ListView* list, int recordingMode,
                                       const CResponseDetailsItem& response,
                                       const CBatchResponseDetailsItem& batch) const {
    if (list == nullptr) {
        return;
    }
    list->DeleteAllItems();
    // The remaining columns move down as one is deleted, so column 0 is deleted until the list has
    // none left. Without this, filling the same list again would add two more columns each time.
    while (list->DeleteColumn(0)) {
    }
    list->InsertColumn(0, "", platform::LVCFMT_LEFT, 50);
    list->InsertColumn(1, "", platform::LVCFMT_LEFT, 50);
    int row = 0;
    // An unknown type gets this single row, without the recording mode.
    if (IsValidType(m_recordingType) == 0) {
        AddRow(list, row, "Unknown Recording Type");
        return;
    }
    AddRow(list, row, GetRecordingModeText(recordingMode));
    const Response& r = response.GetRecord();
    switch (m_recordingType) {
        case kKeypress:
            AddRow(list, row, "Keypress");
            break;
        case kTimed:
            AddRow(list, row, "Timed");
            // With blocks, the two times change roles: 5 records per block, a block interval of 2
            // and an interval of 60 give "Interval 2.00 s" and "Block Repeat 60.00 s". Without
            // blocks, m_interval itself is the "Interval" row.
            if (m_recordsPerBlock >= 1) {
                AddRow(list, row, "Records per Block", Format("%d", m_recordsPerBlock));
                AddRow(list, row, "Interval", Format("%.02f s", m_blockInterval));
                AddRow(list, row, "Block Repeat", Format("%.02f s", m_interval));
            } else {
                AddRow(list, row, "Interval", Format("%.02f s", m_interval));
            }
            if (m_steadyPn > 0.0f) {
                AddRow(list, row, "Steady PN", Format("%.02f", m_steadyPn));
            }
            break;
        case kResponse:
            AddRow(list, row, "Response");
            AddNameAndDescription(list, row, r.Name.Get(), r.Description.Get());
            AddResponseRows(list, row, response);
            break;
        case kBatchResponse:
            AddRow(list, row, "Batch Response");
            AddNameAndDescription(list, row, batch.GetHead().Name.Get(),
                                  batch.GetHead().Description.Get());
            // A batch shows its own name and description first, then those of the response within
            // it.
            AddRow(list, row, "Response");
            AddNameAndDescription(list, row, r.Name.Get(), r.Description.Get());
            AddResponseRows(list, row, response);
            break;
        default:  // 1 and 4: the mode row only
            break;
    }
}

void CRecordingInfo::AddNameAndDescription(platform::ListView* list, int& row,
                                           const std::string& name,
                                           const std::string& description) {
    AddRow(list, row, "Name", name);
    const size_t firstBreak = description.find('\n');
    // A description with no line break, or with one at its very start, goes into a single row
    // unsplit.
    if (firstBreak == std::string::npos || firstBreak == 0) {
        AddRow(list, row, "Desc", description);
        return;
    }
    AddRow(list, row, "Desc", description.substr(0, firstBreak));
    size_t start = firstBreak + 1;
    // Each further line gets a row with an empty label: "A\nB\nC" gives "Desc" with A, then B and
    // C below it. Two breaks in a row give an empty row.
    for (size_t end = description.find('\n', start); end != std::string::npos;
         end = description.find('\n', start)) {
        AddRow(list, row, "", description.substr(start, end - start));
        start = end + 1;
    }
    // Adds the text after the last break. If the description ends with a break, start equals its
    // size and no extra row appears.
    if (start < description.size()) {
        AddRow(list, row, "", description.substr(start));
    }
}

void CRecordingInfo::AddResponseRows(platform::ListView* list, int& row,
                                     const CResponseDetailsItem& response) {
    const Response& r = response.GetRecord();
    AddRow(list, row, Format("%s Response", GetResponseModeText(r.Automatic).c_str()));
    AddRow(list, row, "Records per level", Format("%d", r.RepeatsPerLevel));
    AddRow(list, row, "Interval", Format("%0.02f s", r.RecordInterval));
    // Here a flag decides whether the steady value is shown, unlike the timed recording, where the
    // value must be above zero.
    if (r.UseSteadyPn == 1) {
        AddRow(list, row, "Steady PN", Format("%.02f", r.SteadyPnValue));
    }
    AddRow(list, row, "Zero Settle", Format("%0.02f s", r.ZeroSettleTime));
}

void CRecordingInfo::FillControlRows(platform::ListView* list, const CResponseDetailsItem& response,
                                     int firstRow) {
    if (list == nullptr) {
        return;
    }
    // A negative position would give invalid row numbers below, so it counts as 0.
    firstRow = std::max(firstRow, 0);
    // Rows can't be set beyond the end of the list, so blank ones are put in first. For an empty
    // list and firstRow 5, that gives rows 0 to 4, and the labels follow in rows 5 to 8.
    if (list->GetItemCount() < firstRow) {
        for (int i = 0; i < firstRow; ++i) {
            list->InsertItem(i, " ");
        }
    }
    static const char* const kLabels[] = {"CO2 Control", "H2O Control", "Light Type", "PAR Type"};
    // The labels are added only while the list is too short for them. A repeated call with the
    // same firstRow finds the rows in place and just rewrites their values.
    if (list->GetItemCount() < firstRow + 4) {
        for (int i = 0; i < 4; ++i) {
            list->InsertItem(firstRow + i, kLabels[i]);
        }
    }
    const Response& r = response.GetRecord();
    const CBLine4Texts block4;
    std::string light = "Ambient";
    // Light type 0 reads as ambient whatever PAREntered holds; that field only separates the
    // automatic from the manual light unit.
    if (r.LightType != 0) {
        light = r.PAREntered == 0 ? "Auto. Light Unit" : "Manual Light Unit";
    }
    list->SetItemText(firstRow, 1, block4.GetCO2ControlText(r.CO2ControlType, 1));
    list->SetItemText(firstRow + 1, 1, block4.GetH2OControlText(r.H2OControlType, 1));
    list->SetItemText(firstRow + 2, 1, light);
    list->SetItemText(firstRow + 3, 1, CBLine2Texts().GetLightControlText(r.PAREntered));
}
