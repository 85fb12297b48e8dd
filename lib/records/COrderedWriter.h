#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class CRecordFile;
namespace platform {
class OrderedWork;
}

// Blocks of text written to a record file by a thread of its own, in the
// order they are handed over, while the walk that makes them goes on (a
// short block with none waiting is written at once, on the caller's
// thread). Each block's follow-up runs on the caller's thread once the
// block is written, in the same order; after a write that failed nothing
// more is written. While blocks are outstanding only this writer uses the
// file.
class COrderedWriter {
public:
    // The follow-up's result: 1 written (or nothing to write), else the
    // result of the write that failed, this block's or an earlier one's.
    using Done = std::function<void(int result)>;

    // inBackground false: each block is written, and its follow-up run,
    // at once in Write.
    COrderedWriter(CRecordFile& out, bool inBackground);
    // Blocks not yet written are dropped: Drain first.
    ~COrderedWriter();
    COrderedWriter(const COrderedWriter&) = delete;
    COrderedWriter& operator=(const COrderedWriter&) = delete;

    // text must stay as it is until done has run. Runs the follow-ups that
    // are ready first; waits while several blocks are outstanding.
    void Write(const std::string& text, Done done);
    // Every block handed over written and its follow-up run.
    void Drain();
    // 1 while every follow-up so far had 1, else the first failure's.
    int GetResult() const { return m_result; }
    // Blocks handed to the writing thread so far (not written at once).
    size_t BlocksHandedOver() const;

private:
    // On the writing thread, or here when it has nothing left: the block
    // written unless a write failed before; the first failure's result.
    int WriteBlock(const std::string& text);
    // On the caller's thread, in order.
    void Written(int result, const Done& done);

    CRecordFile& m_out;
    std::unique_ptr<platform::OrderedWork> m_writes;
    // The writing thread's own: the first failed write's result.
    int m_failed = 1;
    int m_result = 1;
};
