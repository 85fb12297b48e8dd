// The export's output file, put in place of an older one only when the run is done.
#include "analysis/dialogs/CExportOutputFile.h"

#include <utility>

CExportOutputFile::CExportOutputFile(std::string path)
    : m_path(std::move(path)), m_writer(std::make_unique<CRecordFile>()) {}

CExportOutputFile::~CExportOutputFile() {
    // Not finished: the new file goes.
    m_writer->Close();
}

int CExportOutputFile::Create() {
    if (m_writer->OpenAside(m_path) != 1) {
        return 0;
    }
    m_open = true;
    return 1;
}

int CExportOutputFile::Finish() {
    if (!m_open) {
        return 0;
    }
    m_open = false;
    return m_writer->CommitAside() == 1 ? 1 : 0;
}
