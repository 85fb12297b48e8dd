#pragma once

// Line-type code meaning "no line".
inline constexpr int kNoLineType = -100;

// The status every object of the data-file model carries: whether its last
// operation succeeded (1) or the file-status code of why not, and the type
// of the line concerned.
class CDataStatus {
public:
    CDataStatus() = default;
    CDataStatus(int status, int lineType) : m_status(status), m_lineType(lineType) {}
    CDataStatus(const CDataStatus&) = default;
    CDataStatus& operator=(const CDataStatus&) = default;
    virtual ~CDataStatus() = default;

    void Reset() {
        m_status = 1;
        m_lineType = kNoLineType;
    }
    int SetStatus(int status) {
        m_status = status;
        return status;
    }
    void SetStatusAndType(int status, int lineType) {
        m_status = status;
        m_lineType = lineType;
    }
    void CopyStatus(const CDataStatus& other) {
        m_status = other.m_status;
        m_lineType = other.m_lineType;
    }
    int CopyStatusFrom(const CDataStatus& other) {
        CopyStatus(other);
        return m_status;
    }
    CDataStatus GetStatus() const { return CDataStatus(m_status, m_lineType); }

    int GetStatusCode() const { return m_status; }
    int GetLineType() const { return m_lineType; }
    void SetLineType(int lineType) { m_lineType = lineType; }

protected:
    int m_status = 1;
    int m_lineType = kNoLineType;
};
