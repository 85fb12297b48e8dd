#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Gives every line of a data file its line-type code, and on request takes
// the key off the line so that the item that parses it sees the values.
class CLineClassifier {
public:
    CLineClassifier() = default;
    virtual ~CLineClassifier() = default;

    // 0 or 1; any other value counts as 0.
    void SetAddOnFlag(int flag);
    int GetAddOnFlag() const { return m_addOnFlag; }

    // The line's code. With removeKey 1 the key that begins the line is
    // removed from it. fullLine receives the line with an old key spelling
    // corrected, and is left alone otherwise.
    int Classify(std::string& line, int removeKey, std::string& fullLine);
    // The same on a line left in place: keyLength receives the length of the
    // key that begins it (0 for none), correctedKey the right spelling when
    // that key is an old one (else empty).
    int Classify(std::string_view line, size_t& keyLength, std::string_view& correctedKey);

    int GetLastCode() const { return m_lastCode; }
    int GetPreviousCode() const { return m_previousCode; }

private:
    int Remember(int code);

    int m_previousCode = -100;
    int m_lastCode = -100;
    int m_addOnFlag = 0;
};
