#include "lib/records/COrderedWriter.h"

#include <utility>

#include "lib/records/CRecordFile.h"
#include "platform/core/OrderedWork.h"

namespace {
// Blocks handed over and not yet written before Write waits: enough that a
// writing thread descheduled for a few milliseconds does not hold up the
// walk, few enough that the memory held stays small.
constexpr size_t kBlocksAhead = 8;
}  // namespace

COrderedWriter::COrderedWriter(CRecordFile& out, bool inBackground)
    : m_out(out),
      m_writes(std::make_unique<platform::OrderedWork>(inBackground ? 1 : 0, kBlocksAhead)) {}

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
