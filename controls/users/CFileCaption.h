#pragma once

#include <cstdint>
#include <string>

// The caption of the settings editor: "title - file text Modified".
class CFileCaption {
public:
    virtual ~CFileCaption() = default;

    void SetTitle(const std::string& text) { m_szTitle = text; }
    // "File Not set" for an empty path, the file's name when it exists,
    // "File Not Found!" otherwise.
    void SetFile(const std::string& path);
    // 1 when the flag changed, 0 when it already had that value.
    int SetModified(int bModified);
    int ChangeModified(int bModified);
    std::string GetCaption() const;

    int IsModified() const { return m_bModified; }
    const std::string& GetFileText() const { return m_szFile; }

private:
    int32_t m_bModified = 0;
    std::string m_szFile;
    std::string m_szTitle;
};
