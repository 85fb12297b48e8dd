#pragma once

#include <memory>
#include <string>

#include "lib/records/CRecordFile.h"
#include "platform/core/FileException.h"

// The export's output file: written as a new file beside the chosen path and
// put in its place when the run ends, so that an older file of that name
// stays whole until then. After a run that stopped at a line it could not
// export, what was written goes in place, for the user to look at or delete;
// when a write, the flush, the close or the rename failed, nothing does: the
// new file is removed and an older file keeps its bytes.
class CExportOutputFile {
public:
    explicit CExportOutputFile(std::string path);
    ~CExportOutputFile();
    CExportOutputFile(const CExportOutputFile&) = delete;
    CExportOutputFile& operator=(const CExportOutputFile&) = delete;

    // 1 created, 0 not (GetError says why).
    int Create();
    CRecordFile& Writer() { return *m_writer; }
    // Closes the file and moves it to the chosen path: 1 done, 0 failed (the
    // new file is then removed and an older file stays).
    int Finish();
    const std::string& GetPath() const { return m_path; }
    // Why Create or Finish failed.
    platform::FileException GetError() const { return m_writer->GetLastError(); }

private:
    std::string m_path;
    std::unique_ptr<CRecordFile> m_writer;
    bool m_open = false;
};
