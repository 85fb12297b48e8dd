/*
 * Fills the response record from the twelve tab-line fields of a details line, in fixed order. The
 * item counts as parsed only after the last field is stored.
 */
#include "analysis/model/CResponseDetailsItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

int CResponseDetailsItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    using itemfields::ToFloat;
    using itemfields::ToInt;
    // Clears the record first, so a line refused below leaves defaults rather than the previous
    // line's programme.
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kResponseDetails,
                    datakeys::kResponseDetails, KeyRule::SetStatus, values)) {
        return 0;
    }
    SetLineType(DataLineType::kResponseDetails);
    CStringSplitter s;
    // The count must cover the highest index read below: fields 0 to 11 make 12.
    if (!SplitFields(values, 12, s)) {
        return 0;
    }
    // A reference, so the assignments go straight into the item's own record.
    Response& r = m_record;
    r.Automatic = ToInt(s.GetAt(0));
    r.CO2ControlType = ToInt(s.GetAt(1));
    r.H2OControlType = ToInt(s.GetAt(2));
    r.LightType = ToInt(s.GetAt(3));
    r.PAREntered = ToInt(s.GetAt(4));
    r.UseSteadyPn = ToInt(s.GetAt(5));
    r.SteadyPnValue = ToFloat(s.GetAt(6));
    r.ZeroSettleTime = ToFloat(s.GetAt(7));
    r.RecordInterval = ToFloat(s.GetAt(8));
    r.RepeatsPerLevel = ToInt(s.GetAt(9));
    // Fixed fields: a longer text is cut at a whole character, terminator kept.
    r.Name.Set(s.GetAt(10));
    // Unescaped before it is stored, so the cut to the fixed length applies to the final text and
    // can't split an escape sequence.
    r.Description.Set(UnescapeText(s.GetAt(11)));
    MarkParsed();
    return 1;
}
