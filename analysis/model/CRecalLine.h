#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CFileLineItem.h"
#include "lib/records/CValueParser.h"

// One recorded measurement line worked out again with values the user may
// change: leaf area, PAR, flow, boundary-layer resistance, transmission,
// stomatal ratio and an energy-balance leaf temperature. Only leaf-cuvette
// records are recalculated; every other line passes through as recorded.
class CRecalLine : public CFileLineItem {
public:
    // Value codes: override flags and selector of GetValue.
    static constexpr int kLar = 1;
    static constexpr int kRb = 2;
    static constexpr int kRsFract = 4;
    static constexpr int kTrans = 8;
    static constexpr int kPar = 16;
    static constexpr int kLeafTempByBalance = 32;
    static constexpr int kFlow = 64;

    static constexpr int kValueCount = 32;
    // The recorded file's lines: with or without the ten add-on columns.
    static constexpr int kFieldsWithoutAddOns = 22;
    static constexpr float kNoValue = -9999.9f;

    // Columns of the line.
    enum Column {
        kColMth = 0,
        kColDay,
        kColHr,
        kColMin,
        kColSec,
        kColPt,
        kColCo2r,
        kColCo2d,
        kColPar,
        kColMbr,
        kColMbd,
        kColTc,
        kColLar,
        kColFlow,
        kColEvap,
        kColGs,
        kColLtc,
        kColTl,
        kColPn,
        kColCi,
        kColAtmp,
        kColSc,
    };

    CRecalLine();
    ~CRecalLine() override = default;

    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    // The same for a record whose fields' ends were found before, as for
    // RecalculateInto.
    int ParseRecord(std::string_view line, std::span<const uint32_t> fieldEnds);
    int IsIndexValid(int /*index*/) const override { return 1; }

    // Probe type 4 or 5 as the column's value truncates, asked of every
    // record a walk reads: a value from 4 up to 6.
    int IsRecalculable() const {
        const float pt = m_working[static_cast<size_t>(kColPt)];
        return pt >= 4.0f && pt < 6.0f ? 1 : 0;
    }
    int Recalculate();
    // Parse and Recalculate in one step for a walk's worker, without keeping
    // the line: the row Recalculate would give (the line as it stands where
    // it gives that, with a line end) appended to out; 0, with the status
    // Parse sets and nothing appended, where Parse would refuse the line.
    // fieldEnds, where given, are where the line's fields end as a check of
    // the line found them (each at its TAB, the last at the line's end);
    // else they are found here.
    int RecalculateInto(std::string_view line, std::string& out,
                        std::span<const uint32_t> fieldEnds = {});
    void SetValues(int set, int flags, float lar, float par, float rb, float trans, float rsFract,
                   float flow);
    float GetValue(int code, int set, float fallback) const;
    void Reset(int withDefaults);
    int GetLeafTempMethod() const;
    std::string FormatDateTime() const;
    // A graph point reads eleven of these per record.
    float GetFieldValue(int index, int set) const {
        const std::array<float, kValueCount>& values = set == 1 ? m_recorded : m_working;
        return static_cast<unsigned>(index) <= unsigned{kColSc} ? values[static_cast<size_t>(index)]
                                                                : kNoValue;
    }
    std::string FormatRecalVarsLine() const;

    const std::string& GetResultText() const { return m_resultText; }
    const std::string& GetRecordedText() const { return m_recordedText; }
    int GetFlags() const { return m_flags; }

    // For a walk that recalculates its records on other threads. The
    // columns named by `columns` (bit n for column n) read from a line as
    // Parse reads them, without keeping the line: 0 when Parse would refuse
    // its field count.
    // fieldEnds as for RecalculateInto.
    int PeekColumns(std::string_view line, uint32_t columns, std::array<float, kValueCount>& values,
                    std::span<const uint32_t> fieldEnds = {});
    // For a walk that takes leaf-cuvette records as runs: whether Parse
    // takes the line's field count, its probe type is 4 or 5 and, where lar
    // is given, its leaf area is *lar, each read as PeekColumns reads it.
    // Records mostly differ from the one before in their values only: a
    // one-digit probe type, and a leaf area written as the one before, are
    // decided without reading a number.
    bool IsRunRecord(std::string_view line, const float* lar);
    // The same, the line's TABs found before (as the reader finds them
    // with the line ends).
    bool IsRunRecord(std::string_view line, const bytebits::LineTabs& tabs, const float* lar);
    // The same for any leaf area: whether the line is a record a run may
    // hold but for its leaf area, and that leaf area (IsRunRecord with lar
    // is then true exactly when it equals *lar). fieldEnds as for
    // RecalculateInto.
    bool ReadRunRecord(std::string_view line, float& lar, std::span<const uint32_t> fieldEnds = {});
    // The values a recalculated line leaves (its graph point reads them),
    // kept apart and put back.
    const std::array<float, kValueCount>& GetWorkingValues() const { return m_working; }
    void SetWorkingValues(const std::array<float, kValueCount>& values) { m_working = values; }
    // Leaf-cuvette lines that could not be worked out with the values in
    // force (a leaf area of 0, a pressure equal to the vapour pressure) and
    // were passed through as recorded.
    int GetUnrecalculatedCount() const { return m_unrecalculated; }
    void ClearUnrecalculatedCount() { m_unrecalculated = 0; }

private:
    // The columns Compute writes; it leaves the others as they were.
    static constexpr Column kComputedColumns[] = {kColLar, kColFlow, kColPar, kColPn, kColEvap,
                                                  kColGs,  kColTl,   kColCi,  kColLtc};
    bool Compute();
    int ReadValues(std::string_view line, std::span<const uint32_t> fieldEnds = {});
    // Parse's reading of the line, kept as the recorded text.
    int ReadRecorded(std::string_view line, std::span<const uint32_t> fieldEnds);
    // The row of the working values; line is the text ReadValues read last.
    void AppendRow(std::string& out, std::string_view line) const;
    float FieldValue(std::string_view field);
    // A field that is no plain short number, read out of line; whether its
    // text is the one the row writes for its value.
    struct FieldRead {
        float value;
        bool asWritten;
    };
    FieldRead ReadOtherField(std::string_view values, size_t i, size_t start, size_t length);
    // Parse takes a line of this many TABs.
    static bool HasRecordFields(size_t tabs) {
        return tabs + 1 == size_t{kFieldsWithoutAddOns} || tabs + 1 == size_t{kValueCount};
    }
    // IsRunRecord once the probe type's and the leaf area's texts are cut.
    bool IsRunProbeAndArea(std::string_view probe, std::string_view area, const float* lar);
    // Whether a probe type's text reads 4 or 5 (a value from 4 up to 6).
    bool IsRunProbe(std::string_view probe);

    std::string m_resultText;
    std::string m_recordedText;
    std::array<float, kValueCount> m_working{};
    std::array<float, kValueCount> m_recorded{};
    float m_lar = 0.0f;
    float m_par = 0.0f;
    float m_flow = 0.0f;
    float m_rb = 0.0f;
    float m_rsFract = 0.0f;
    float m_trans = 0.0f;
    float m_recordedRb = 0.0f;
    float m_recordedRsFract = 0.0f;
    float m_recordedTrans = 0.0f;
    int m_flags = 0;
    int m_unrecalculated = 0;
    // The leaf temperature Compute saw last and its vapour pressure.
    double m_lastTl = std::numeric_limits<double>::quiet_NaN();
    double m_lastEs = 0.0;
    CValueParser m_parser;
    std::string m_scratch;
    // Where each column's text ends in the line read last, and which
    // columns (bit n for column n) hold their value as the row writes it.
    std::array<uint32_t, kValueCount> m_fieldEnds{};
    uint32_t m_asWritten = 0;
    float m_fieldValue = 0.0f;
    // The line read last (without its line end, when it is of a size kept),
    // its field count and the row forms read from it (its values are
    // m_recorded, its fields' ends m_fieldEnds): a walk's record mostly has
    // its TABs where the one before had them, and then only the fields
    // whose bytes changed are read again.
    static constexpr size_t kMinKeptLine = 16;
    static constexpr size_t kKeptLineBytes = 128;
    static constexpr uint32_t kLayoutMissesKept = 4;
    // Month, day, hour and minute.
    static constexpr size_t kRepeatedColumns = 4;
    struct Kept {
        // A copy keeps no line (a walk's batch takes a copy of the settings'
        // line for every few records): its next line is read whole.
        Kept() = default;
        Kept(const Kept& /*other*/) {}
        Kept& operator=(const Kept& /*other*/) {
            size = 0;
            lineCopied = false;
            wordsKnown = false;
            return *this;
        }
        ~Kept() = default;

        // Sixteen bytes more: a field's word, and the row's runs of the line
        // 16 bytes at a time, are read from here whole. Two: the line before
        // stays beside the one read last (lines[at]), whose bytes are
        // compared with it. lineCopied: the one read last is there.
        std::array<std::array<char, kKeptLineBytes + 16>, 2> lines{};
        size_t at = 0;
        const char* Line() const { return lines[at].data(); }
        bool lineCopied = false;
        size_t size = 0;  // 0: none kept
        size_t fields = 0;
        uint32_t asWritten = 0;
        // The column of each byte (a TAB that of the field it ends); eight
        // more, as they are written eight at a time.
        std::array<uint8_t, kKeptLineBytes + 8> fieldOf{};
        // Where each field starts, and one past its end (its TAB's byte and
        // one more) after the last.
        std::array<uint8_t, kValueCount + 1> starts{};
        // Its TABs, bit i for byte i.
        std::array<uint64_t, 2> tabs{};
        // Of each field that is a short plain number (as ReadPlainWord reads
        // it): its digits as a whole number, its scale (1 or 0.01) and sign
        // bit; and for each byte its weight in that number, 0 for a byte
        // whose change may change the number's form (a minus, a point, the
        // first digit) and for fields read otherwise. A digit changed to a
        // digit moves the number by the difference times its weight,
        // without the field read again. digitsKnown: the weights are the
        // line's (a field's 0 until it is read again there).
        std::array<uint32_t, kValueCount> whole{};
        std::array<double, kValueCount> scale{};
        std::array<uint32_t, kValueCount> sign{};
        std::array<uint32_t, kKeptLineBytes> weight{};
        bool digitsKnown = false;
        // The texts of the first kRepeatedColumns fields of the line read
        // last whole (of up to eight bytes), their lengths (0 for others)
        // and the line's text forms: a field of the same text holds the
        // value it held (in m_recorded). wordsKnown: they are known.
        std::array<uint64_t, kRepeatedColumns> words{};
        std::array<uint8_t, kRepeatedColumns> lengths{};
        uint64_t forms = 0;
        bool wordsKnown = false;
        // Records in a row (up to kLayoutMissesKept) whose TABs stood
        // elsewhere than in the line kept, and a count that picks the lines
        // kept then.
        uint32_t layoutMisses = 0;
        uint32_t keepTurn = 0;
    };
    Kept m_kept;
    // The leaf-area text IsRunRecord read last, and its value.
    std::string m_runLarText;
    float m_runLarValue = 0.0f;
    bool m_runLarRead = false;
    // The leaf-area text of up to eight bytes ReadRunRecord read last (its
    // bytes, its length; none at first), and its value.
    uint64_t m_runAreaWord = 0;
    size_t m_runAreaLength = ~size_t{0};
    float m_runAreaValue = 0.0f;
};
