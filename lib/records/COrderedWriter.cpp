#include "lib/records/COrderedWriter.h"

#include <utility>

#include "lib/records/CRecordFile.h"
#include "platform/core/OrderedWork.h"

COrderedWriter::COrderedWriter(CRecordFile& out, bool inBackground)
    : m_out(out), m_writes(std::make_unique<platform::OrderedWork>(inBackground ? 1 : 0)) {}

COrderedWriter::~COrderedWriter() = default;

void COrderedWriter::Write(const std::string& text, Done done) {
    m_writes->Submit(
        [this, &text, done = std::move(done)]() mutable -> platform::OrderedWork::Completion {
            if (m_failed == 1 && !text.empty()) {
                const int written = m_out.WriteLine(text, 0);
                if (written != CRecordFile::kOk) {
                    m_failed = written;
                }
            }
            const int result = m_failed;
            return [this, result, done = std::move(done)] {
                if (m_result == 1) {
                    m_result = result;
                }
                if (done) {
                    done(result);
                }
            };
        });
}

void COrderedWriter::Drain() {
    m_writes->Drain();
}
