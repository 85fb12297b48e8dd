#include "lib/records/COrderedWriter.h"

#include <utility>

#include "lib/records/CRecordFile.h"
#include "platform/core/OrderedWork.h"

namespace {
// Blocks handed over and not yet written before Write waits: enough that a
// writing thread descheduled for a few milliseconds does not hold up the
// walk, few enough that the memory held stays small. On one or two
// processors the walk that makes the blocks shares them with the writer:
// it cannot run far ahead, and each block held costs its pages' first
// touch.
constexpr size_t kBlocksAhead = 8;
constexpr size_t kBlocksAheadOnFew = 3;
// A block shorter than this is copied into the file's buffer at once when
// no block is waiting: handing it to the writing thread costs the walk
// more than the copy (a walk that pauses at nearly every record writes a
// line or two at a time).
constexpr size_t kWriteHereBelow = 64 * 1024;
}  // namespace

COrderedWriter::COrderedWriter(CRecordFile& out, bool inBackground)
    : m_out(out),
      m_writes(std::make_unique<platform::OrderedWork>(
          inBackground ? 1 : 0,
          platform::OrderedWork::UsableProcessors() <= 2 ? kBlocksAheadOnFew : kBlocksAhead)) {}

COrderedWriter::~COrderedWriter() = default;

int COrderedWriter::WriteBlock(const std::string& text) {
    if (m_failed == 1 && !text.empty()) {
        const int written = m_out.WriteLine(text, 0);
        if (written != CRecordFile::kOk) {
            m_failed = written;
        }
    }
    return m_failed;
}

void COrderedWriter::Written(int result, const Done& done) {
    if (m_result == 1) {
        m_result = result;
    }
    if (done) {
        done(result);
    }
}

void COrderedWriter::Write(const std::string& text, Done done) {
    if (text.size() < kWriteHereBelow && m_writes->Outstanding() == 0) {
        // The writing thread has nothing left: the file is this thread's.
        Written(WriteBlock(text), done);
        return;
    }
    m_writes->Submit(
        [this, &text, done = std::move(done)]() mutable -> platform::OrderedWork::Completion {
            const int result = WriteBlock(text);
            return [this, result, done = std::move(done)] { Written(result, done); };
        });
}

void COrderedWriter::Drain() {
    m_writes->Drain();
}

size_t COrderedWriter::BlocksHandedOver() const {
    return m_writes->JobsHandedOut();
}
