#include "lib/records/CRecordFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "lib/settings/CFileHelper.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

namespace {

// String ids of the data-file lines.
constexpr uint32_t kFileHeadFormat = 30801;
constexpr uint32_t kSessionTimeFormat = 30802;
constexpr uint32_t kNewSessionFormat = 30803;
constexpr uint32_t kHeaderLine = 30804;
constexpr uint32_t kCurrentDataSection = 30810;
constexpr uint32_t kDataDumpSection = 30813;
constexpr uint32_t kClosedSystemSection = 30814;
constexpr uint32_t kCurrentDataColumns = 30820;
constexpr uint32_t kDumpColumns = 30825;
constexpr uint32_t kClosedSystemColumns = 30827;
constexpr uint32_t kDumpSystemSettingsFormat = 30833;
constexpr uint32_t kExpectedFormat = 30870;
constexpr uint32_t kReceivedFormat = 30871;
constexpr uint32_t kFileHeadKey = 31001;
constexpr uint32_t kHeaderKey = 31004;
constexpr uint32_t kFirstTypeName = 30350;

// Dump records are written in batches just under this many characters.
constexpr size_t kDumpBatchChars = 2000;
// Reads go to the system in blocks of this size: small enough that a read is
// still in the processor's cache when its lines are looked for.
constexpr size_t kReadChunk = 128 * 1024;
// A read chunk holds a read and the part line before it, unless that line is
// longer than this.
constexpr size_t kPartLineRoom = 64 * 1024;
constexpr size_t kChunkCapacity = kReadChunk + kPartLineRoom;
// Buffered writes go to the system in blocks of this size.
constexpr size_t kWriteBlock = 1024 * 1024;
// A text this long goes to the system as it stands: copying it into the
// buffer first costs the writing thread nearly as much as the write.
constexpr size_t kWriteAsItStands = 64 * 1024;

const std::string& Shared(uint32_t id) {
    return res::SharedStringTable().Get(id);
}

const platform::Clock& ProgramClock() {
    static const platform::SteadyClock clock;
    return clock;
}

}  // namespace

// Maps the window after the one being read, and unmaps the windows no one
// holds any more, on a thread of its own: the system does both a page at a
// time, work that would otherwise hold up the thread looking through the
// lines.
class CRecordFile::MapAheadThread {
public:
    // Windows left to unmap before they are unmapped where they are let go:
    // each holds a view the system counts.
    static constexpr size_t kMostDropped = 8;

    // Room for the windows let go is had at once: a chunk lets its window
    // go in its destructor, where no memory can be asked for.
    MapAheadThread() {
        m_dropped.reserve(kMostDropped);
        m_thread = std::thread([this] { Loop(); });
    }
    ~MapAheadThread() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    MapAheadThread(const MapAheadThread&) = delete;
    MapAheadThread& operator=(const MapAheadThread&) = delete;

    // Maps length bytes of file from from on (a page start) in place of the
    // window asked for before. file stays open until Cancel.
    void Ask(const platform::File& file, int64_t from, size_t length,
             const platform::FileView::CutFlag& cut) {
        Cancel();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_asked.emplace(Asked{&file, from, length, cut, false, false, nullptr});
        }
        m_wake.notify_one();
    }
    // The window asked for, when it starts at from or before and holds the
    // bytes up to end; else null, and it is dropped (not mapped here, after
    // a rewind or for a part line too long for it). One the thread has not
    // come to (on a busy machine it may wait long for a processor) is
    // mapped here.
    std::unique_ptr<platform::FileView> Take(int64_t from, int64_t end) {
        bool fits = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            fits = m_asked && m_asked->from <= from &&
                   m_asked->from + static_cast<int64_t>(m_asked->length) >= end;
        }
        std::unique_ptr<platform::FileView> view = TakeAsked(fits);
        if (fits) {
            return view;
        }
        Drop(std::move(view));
        return nullptr;
    }
    // No window asked for any more, none being mapped: the file may close.
    void Cancel() { Drop(TakeAsked(false)); }
    // Unmapped on the thread.
    void Drop(std::unique_ptr<platform::FileView> view) {
        if (!view) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_dropped.size() < kMostDropped) {
                m_dropped.push_back(std::move(view));
            }
        }
        // Here when the thread is that far behind.
        view.reset();
        m_wake.notify_one();
    }

private:
    struct Asked {
        const platform::File* file;
        int64_t from;
        size_t length;
        platform::FileView::CutFlag cut;
        bool started;
        bool done;
        std::unique_ptr<platform::FileView> view;
    };

    // The window asked for, mapped here when the thread has not started on
    // it and mapHere (else null); waits while the thread maps it.
    std::unique_ptr<platform::FileView> TakeAsked(bool mapHere) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_asked) {
            return nullptr;
        }
        if (!m_asked->started && mapHere) {
            MapAsked(lock);
        }
        m_finished.wait(lock, [this] { return !m_asked->started || m_asked->done; });
        std::unique_ptr<platform::FileView> view = std::move(m_asked->view);
        m_asked.reset();
        return view;
    }

    // Maps the window asked for, the lock held before and after.
    void MapAsked(std::unique_lock<std::mutex>& lock) {
        Asked& asked = *m_asked;
        asked.started = true;
        lock.unlock();
        std::unique_ptr<platform::FileView> view =
            platform::FileView::Map(*asked.file, asked.from, asked.length, asked.cut);
        lock.lock();
        asked.view = std::move(view);
        asked.done = true;
        m_finished.notify_all();
    }

    void Loop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] {
                return m_stop || !m_dropped.empty() || (m_asked && !m_asked->started);
            });
            if (m_stop) {
                return;
            }
            // The window asked for first: the reader may wait for it.
            if (m_asked && !m_asked->started) {
                MapAsked(lock);
                continue;
            }
            std::unique_ptr<platform::FileView> dropped = std::move(m_dropped.back());
            m_dropped.pop_back();
            lock.unlock();
            dropped.reset();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::optional<Asked> m_asked;
    std::vector<std::unique_ptr<platform::FileView>> m_dropped;
    bool m_stop = false;
    std::thread m_thread;
};

struct CRecordFile::ReadChunk {
    ReadChunk(size_t size, bool kept)
        : bytes(std::make_unique_for_overwrite<char[]>(size)), capacity(size), pooled(kept) {}
    // A window of a mapped file: read only, never read into. Unmapped by
    // mapper when there is one.
    ReadChunk(std::unique_ptr<platform::FileView> window, std::shared_ptr<MapAheadThread> mapper)
        : view(std::move(window)), unmapper(std::move(mapper)), capacity(0), pooled(false) {}
    ~ReadChunk() {
        if (unmapper) {
            unmapper->Drop(std::move(view));
        }
    }
    ReadChunk(const ReadChunk&) = delete;
    ReadChunk& operator=(const ReadChunk&) = delete;
    char* Data() const { return view ? const_cast<char*>(view->Data()) : bytes.get(); }
    std::unique_ptr<char[]> bytes;
    std::unique_ptr<platform::FileView> view;
    std::shared_ptr<MapAheadThread> unmapper;
    size_t capacity;
    // One of m_chunks.
    bool pooled;
};

class CRecordFile::ReadAheadThread {
public:
    // Enough that the reader seldom waits.
    static constexpr size_t kDepth = kReadAheadBlocks;
    // Refilled only once this few are left: the thread, asleep while it is
    // ahead, is woken for several blocks at a time.
    static constexpr size_t kRefillAt = 4;

    explicit ReadAheadThread(const platform::File& file)
        : m_file(file), m_thread([this] { Loop(); }) {}
    ~ReadAheadThread() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    ReadAheadThread(const ReadAheadThread&) = delete;
    ReadAheadThread& operator=(const ReadAheadThread&) = delete;

    // Keeps kDepth blocks read ahead from offset on, each into a chunk of
    // chunks(), after room for a part line.
    template <typename Chunks>
    void Fill(int64_t offset, Chunks&& chunks) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_blocks.empty()) {
                m_end = offset;
            } else if (m_blocks.size() > kRefillAt) {
                return;
            }
            while (m_blocks.size() < kDepth) {
                auto block = std::make_shared<Block>();
                block->chunk = chunks();
                block->offset = m_end;
                m_blocks.push_back(std::move(block));
                m_end += static_cast<int64_t>(kReadChunk);
            }
        }
        m_wake.notify_one();
    }
    // The first block, once read, when it is the one from offset on and was
    // read whole; else null, every block dropped: the reader reads for
    // itself.
    std::shared_ptr<ReadChunk> Take(int64_t offset) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_blocks.empty()) {
            return nullptr;
        }
        const std::shared_ptr<Block> first = m_blocks.front();
        if (!first->started) {
            // The thread has not come to it (on a busy machine it may wait
            // long for a processor): read here rather than wait for it.
            Read(*first, lock);
        }
        m_finished.wait(lock, [&first] { return first->done; });
        m_blocks.pop_front();
        if (first->offset == offset && first->got == kReadChunk) {
            return std::move(first->chunk);
        }
        m_blocks.clear();
        return nullptr;
    }

private:
    struct Block {
        std::shared_ptr<ReadChunk> chunk;
        int64_t offset = 0;
        size_t got = 0;
        bool started = false;
        bool done = false;
    };

    void Loop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            std::shared_ptr<Block> block;
            m_wake.wait(lock, [this, &block] {
                if (m_stop) {
                    return true;
                }
                for (const std::shared_ptr<Block>& waiting : m_blocks) {
                    if (!waiting->started) {
                        block = waiting;
                        return true;
                    }
                }
                return false;
            });
            if (m_stop) {
                return;
            }
            Read(*block, lock);
            m_finished.notify_one();
        }
    }

    // Reads a block not started, the lock held before and after.
    void Read(Block& block, std::unique_lock<std::mutex>& lock) {
        block.started = true;
        // The block (and its chunk) is the reading thread's while it reads,
        // even if the reader drops it meanwhile.
        char* into = block.chunk->bytes.get() + kPartLineRoom;
        const int64_t offset = block.offset;
        lock.unlock();
        size_t got = 0;
        try {
            got = m_file.ReadAt(into, kReadChunk, offset);
        } catch (const platform::FileException&) {
            // Read again by the reader, which reports it.
        }
        lock.lock();
        block.got = got;
        block.done = true;
    }

    const platform::File& m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<std::shared_ptr<Block>> m_blocks;
    // Where the block after the last one starts.
    int64_t m_end = 0;
    bool m_stop = false;
    // Last: it starts when the rest is set up.
    std::thread m_thread;
};

CRecordFile::CRecordFile() : m_clock(ProgramClock()) {}

CRecordFile::CRecordFile(const platform::Clock& clock) : m_clock(clock) {}

CRecordFile::~CRecordFile() {
    if (m_file.IsOpen()) {
        Close();
    }
}

void CRecordFile::ResetForOpen(const std::string& fileName) {
    if (m_file.IsOpen()) {
        Close();
    }
    m_lineCount = 0;
    m_endOfFile = 0;
    m_currentLineStart = 0;
    m_lastLineStart = 0;
    m_readSize = 0;
    m_bufferStart = 0;
    m_position = 0;
    m_bufferedWrites = 0;
    m_writeBuffer.clear();
    m_writeStart = 0;
    m_writeFailed = 0;
    m_writebackEarly = false;
    m_writebackFrom = 0;
    m_backgroundSync.reset();
    m_syncedFrom = 0;
    m_readError = 0;
    m_partialStart = -1;
    m_partialSize = 0;
    m_mapAllowed = false;
    m_readMapped = false;
    m_mapAheadAllowed = true;
    m_windowsMappedAhead = 0;
    // Views of the file opened before keep theirs.
    m_readCut = std::make_shared<std::atomic<bool>>(false);
    m_name = fileName;
    m_errno = 0;
    m_openFailed = false;
}

int CRecordFile::Open(const std::string& fileName, unsigned openFlags) {
    ResetForOpen(fileName);
    platform::FileException error(platform::FileException::none, fileName);
    if (!m_file.Open(fileName, openFlags, &error)) {
        m_errno = error.m_lOsError != 0 ? error.m_lOsError : EIO;
        m_openFailed = true;
        return 0;
    }
    m_readAheadAllowed =
        (openFlags & (platform::File::modeWrite | platform::File::modeReadWrite)) == 0;
    try {
        m_mapAllowed =
            m_mapWanted && m_readAheadAllowed && m_file.GetLength() >= int64_t{kMapAtLeast};
    } catch (const platform::FileException&) {
        m_mapAllowed = false;
    }
    const bool plain = openFlags == platform::File::modeRead ||
                       openFlags == platform::File::modeWrite ||
                       openFlags == platform::File::modeReadWrite;
    m_noFlush = plain ? 0 : 1;
    return 1;
}

int CRecordFile::OpenAside(const std::string& fileName) {
    ResetForOpen(fileName);
    try {
        m_aside = std::make_unique<platform::AtomicReplacement>(fileName);
    } catch (const platform::FileException& e) {
        m_errno = e.m_lOsError != 0 ? e.m_lOsError : EIO;
        m_openFailed = true;
        return 0;
    }
    // The record file writes the new file itself, and hands it back to be
    // put in place.
    std::swap(m_file, m_aside->Out());
    m_readAheadAllowed = false;
    m_noFlush = 0;
    m_writebackEarly = true;
    return 1;
}

int CRecordFile::CommitAside() {
    if (!m_aside || !m_file.IsOpen()) {
        return kWriteFailed;
    }
    const bool written = EndUse();
    // A sync on the way that failed leaves the file as short as a failed
    // write does.
    const int syncError = m_backgroundSync ? m_backgroundSync->Finish() : 0;
    m_backgroundSync.reset();
    std::swap(m_file, m_aside->Out());
    const std::unique_ptr<platform::AtomicReplacement> aside = std::move(m_aside);
    if (!written || syncError != 0) {
        const int writeError = aside->Out().GetWriteError();
        m_errno = writeError != 0 ? writeError : syncError != 0 ? syncError : EIO;
        aside->Abandon();
        return kWriteFailed;
    }
    try {
        aside->Commit();
    } catch (const platform::FileException& e) {
        m_errno = e.m_lOsError != 0 ? e.m_lOsError : EIO;
        return kWriteFailed;
    }
    return kOk;
}

std::string CRecordFile::DescribeFailure() const {
    const platform::FileException error = GetLastError();
    if (m_openFailed && error.m_cause != platform::FileException::none) {
        return CFileHelper::GetWriteFailureText(error);
    }
    return CFileHelper::GetStatusText(kStatusWriteError);
}

std::string CRecordFile::DescribeCause() const {
    const platform::FileException error = GetLastError();
    if (m_openFailed || error.m_cause == platform::FileException::none) {
        return {};
    }
    const std::string cause = CFileHelper::GetWriteFailureText(error);
    return cause == CFileHelper::GetStatusText(kStatusWriteError) ? std::string() : cause;
}

std::string CRecordFile::DescribeAppendFailure(const std::string& fileName) {
    // A record line and a little more: a disk without a block free refuses it.
    constexpr size_t kProbeBytes = 4096;
    try {
        platform::File(fileName, platform::File::modeWrite | platform::File::modeNoTruncate)
            .Close();
        platform::AtomicReplacement probe(fileName);
        probe.Out().Write(std::string(kProbeBytes, ' '));
        probe.Out().Flush();
        probe.Abandon();
    } catch (const platform::FileException& e) {
        return CFileHelper::GetWriteFailureText(e);
    }
    return CFileHelper::GetStatusText(kStatusWriteError);
}

platform::FileException CRecordFile::GetLastError() const {
    const int err = m_errno != 0 ? m_errno : m_file.GetWriteError();
    if (err == platform::FileException::kNotRegularFile) {
        return platform::FileException::NotRegularFile(m_name);
    }
    return platform::FileException(platform::FileException::CauseFromErrno(err), m_name, err);
}

int CRecordFile::OpenReadWrite(const std::string& fileName) {
    if (Open(fileName, platform::File::modeReadWrite | platform::File::modeNoTruncate) != 1) {
        return 0;
    }
    m_noFlush = 0;
    return 1;
}

int CRecordFile::OpenForAppend(const std::string& fileName) {
    if (OpenReadWrite(fileName) != 1) {
        return 0;
    }
    if (CheckLastLineEnd() != kOk) {
        Close();
        return 0;
    }
    return 1;
}

int CRecordFile::CheckLastLineEnd() {
    if (!m_file.IsOpen()) {
        return kNotOpen;
    }
    try {
        if (FlushWrites() != kOk) {
            return kWriteFailed;
        }
        const int64_t length = m_file.GetLength();
        if (length == 0) {
            return kOk;
        }
        char end[2] = {0, 0};
        const size_t want = length >= 2 ? 2 : 1;
        if (m_file.ReadAt(end, want, length - static_cast<int64_t>(want)) != want) {
            return kWriteFailed;
        }
        return want == 2 && end[0] == '\r' && end[1] == '\n' ? kOk : kLastLineIncomplete;
    } catch (const platform::FileException&) {
        return kWriteFailed;
    }
}

int CRecordFile::OpenTabrix(const std::string& fileName, int bCreate) {
    if (bCreate == 1) {
        // The new file takes the name only with its head and session line
        // in it: a full disk leaves no empty file, and a file of that name
        // stays as it was.
        if (OpenAside(fileName) != 1) {
            return 0;
        }
        const int result =
            CheckOrWriteHead(kHeadMajor, kHeadMinor, kHeadPlatform, kHeadReserved, 0);
        if (result != kOk) {
            Close();
            return result;
        }
        return CommitAside() == kOk ? kOk : kWriteFailed;
    }

    if (OpenReadWrite(fileName) != 1) {
        return 0;
    }
    bool wasEmpty = false;
    try {
        wasEmpty = m_file.GetLength() == 0;
    } catch (const platform::FileException&) {
        Close();
        return kWriteFailed;
    }
    int result = CheckOrWriteHead(kHeadMajor, kHeadMinor, kHeadPlatform, kHeadReserved, 0);
    if (result != kOk) {
        Close();
        return result;
    }
    // A file that was empty has just received its head and first session;
    // a second session line would leave that one empty.
    if (!wasEmpty) {
        // A session line glued onto a half-written last line would make both
        // unreadable.
        const int ended = CheckLastLineEnd();
        if (ended != kOk) {
            Close();
            return ended;
        }
        const int headOnly = CheckHeadOnly();
        if (headOnly == kOk) {
            result = WriteNewSession();
        } else if (headOnly == kHeadOnly) {
            result = WriteSessionTime();
        } else {
            Close();
            return headOnly;
        }
    }
    const int closed = Close();
    if (result != kOk) {
        return result == kNotOpen ? kWriteFailed : result;
    }
    return closed == 1 ? kOk : kWriteFailed;
}

int CRecordFile::CheckOrWriteHead(int major, int minor, int platform, int reserved,
                                  int bCheckPlatform) {
    if (!m_file.IsOpen()) {
        return kNotOpen;
    }
    FlushWrites();
    int64_t length = 0;
    try {
        length = m_file.GetLength();
    } catch (const platform::FileException&) {
        return kWriteFailed;
    }
    if (length != 0) {
        return CheckHead(major, minor, platform, reserved, bCheckPlatform);
    }
    const int written = WriteLine(
        platform::Format(Shared(kFileHeadFormat).c_str(), major, minor, platform, reserved), 0);
    if (written != kOk) {
        return written;
    }
    return WriteSessionTime();
}

int CRecordFile::CheckHead(int major, int minor, int platform, int reserved, int bCheckPlatform) {
    if (!m_file.IsOpen()) {
        return kNotOpen;
    }
    bool notAHead = false;
    const std::string line = ReadFirstLine(nullptr, nullptr, &notAHead);
    if (notAHead) {
        return kNotAHead;
    }
    if (line.empty()) {
        return kNoFirstLine;
    }
    const std::string& key = Shared(kFileHeadKey);
    if (line.compare(0, key.size(), key) != 0) {
        return kNotAHead;
    }
    float values[4] = {0, 0, 0, 0};
    if (m_valueParser.ParseTabFields(line.substr(key.size()), 4, values) < 4) {
        return kTooFewHeadValues;
    }
    for (int i = 0; i < 4; ++i) {
        m_headValues[i] = static_cast<int>(values[i]);
    }
    if (m_headValues[0] != major) {
        return kMajorDiffers;
    }
    if (m_headValues[1] != minor) {
        return kMinorDiffers;
    }
    if (m_headValues[3] != reserved) {
        return kReservedDiffers;
    }
    if (bCheckPlatform == 1 && m_headValues[2] != platform) {
        return kPlatformDiffers;
    }
    return kOk;
}

void CRecordFile::SetReadPlace(const ReadPlace& place) {
    m_position = place.position;
    m_lineCount = place.lineCount;
    m_endOfFile = place.endOfFile;
    m_currentLineStart = place.currentStart;
    m_lastLineStart = place.lastStart;
}

std::string CRecordFile::ReadFirstLine(bool* complete, int64_t* afterLine, bool* notAHead) {
    // Read apart from the line reading, which keeps its place and buffer.
    m_readError = 0;
    std::string bytes;
    try {
        FlushWrites();
        bytes.resize(kFirstLineReach);
        bytes.resize(m_file.ReadAt(bytes.data(), kFirstLineReach, 0));
    } catch (const platform::FileException&) {
        m_readError = kReadFailed;
        bytes.clear();
    } catch (const std::bad_alloc&) {
        m_readError = 17;
        bytes.clear();
    }
    const size_t end = bytes.find("\r\n");
    if (complete != nullptr) {
        *complete = end != std::string::npos;
    }
    if (afterLine != nullptr) {
        *afterLine = end != std::string::npos ? static_cast<int64_t>(end + 2)
                                              : static_cast<int64_t>(bytes.size());
    }
    if (notAHead != nullptr) {
        // A file whose first bytes go on past the reach without a line end
        // is refused by what they begin with.
        const std::string& key = Shared(kFileHeadKey);
        *notAHead = end == std::string::npos && bytes.size() == kFirstLineReach &&
                    bytes.compare(0, key.size(), key) != 0;
    }
    if (end == std::string::npos) {
        return {};
    }
    bytes.resize(end);
    return bytes;
}

int CRecordFile::CheckHeadOnly() {
    if (!m_file.IsOpen()) {
        return kNotOpen;
    }
    FlushWrites();
    int64_t length = 0;
    try {
        length = m_file.GetLength();
    } catch (const platform::FileException&) {
        return kNotOpen;
    }
    if (length == 0) {
        return kNotOpen;
    }
    // Keeps the read position, so that a caller reading on gets its next
    // line and not the last one again.
    bool complete = false;
    int64_t afterHead = 0;
    bool notAHead = false;
    const std::string line = ReadFirstLine(&complete, &afterHead, &notAHead);
    if (notAHead) {
        return kNotAHead;
    }
    if (!complete) {
        return kIncompleteHead;
    }
    const std::string& key = Shared(kFileHeadKey);
    if (line.compare(0, key.size(), key) != 0) {
        return kNotAHead;
    }
    return afterHead >= length ? kHeadOnly : kOk;
}

int CRecordFile::WriteLine(const std::string& text, int bAddLineEnd) {
    if (!m_file.IsOpen()) {
        return kNotOpen;
    }
    if (text.empty() && bAddLineEnd == 0) {
        return kWriteFailed;
    }
    if (m_bufferedWrites != 0) {
        return AppendToWriteBuffer(text, bAddLineEnd);
    }
    int64_t end = 0;
    bool writing = false;
    try {
        DropReadBuffer();
        end = m_file.SeekToEnd();
        m_position = end;
        if (bAddLineEnd == 0) {
            writing = true;
            m_file.Write(text);
        } else {
            std::string line;
            line.reserve(text.size() + 2);
            line.append(text).append("\r\n");
            writing = true;
            m_file.Write(line);
            m_position += 2;
        }
        m_position += static_cast<int64_t>(text.size());
        WrittenUpTo(m_position);
        return kOk;
    } catch (const platform::FileException&) {
    } catch (const std::bad_alloc&) {
    }
    if (writing) {
        // Take back a part-written line so that the next line starts clean.
        CutBackTo(end);
    }
    return kWriteFailed;
}

void CRecordFile::CutBackTo(int64_t end) {
    try {
        m_file.SetLength(end);
        m_file.Seek(end, platform::File::begin);
    } catch (const platform::FileException&) {
    }
    m_position = end;
}

void CRecordFile::SetBufferedWrites(int bBuffered) {
    if (bBuffered == 0) {
        FlushWrites();
    }
    m_bufferedWrites = bBuffered;
}

int CRecordFile::AppendToWriteBuffer(const std::string& text, int bAddLineEnd) {
    if (bAddLineEnd == 0 && text.size() >= kWriteAsItStands) {
        const int flushed = FlushWrites();
        return flushed != kOk ? flushed : WriteBlock(text);
    }
    try {
        if (m_writeBuffer.empty()) {
            DropReadBuffer();
            m_writeStart = m_file.SeekToEnd();
            m_writeBuffer.reserve(kWriteBlock);
        }
        const size_t before = m_writeBuffer.size();
        try {
            m_writeBuffer.append(text);
            if (bAddLineEnd != 0) {
                m_writeBuffer.append("\r\n");
            }
        } catch (const std::bad_alloc&) {
            m_writeBuffer.resize(before);
            return kWriteFailed;
        }
    } catch (const platform::FileException&) {
        return kWriteFailed;
    } catch (const std::bad_alloc&) {
        return kWriteFailed;
    }
    m_position = m_writeStart + static_cast<int64_t>(m_writeBuffer.size());
    return m_writeBuffer.size() >= kWriteBlock ? FlushWrites() : kOk;
}

int CRecordFile::WriteBlock(const std::string& text) {
    int64_t start = 0;
    try {
        DropReadBuffer();
        start = m_file.SeekToEnd();
    } catch (const platform::FileException&) {
        return kWriteFailed;
    }
    try {
        m_file.Write(text);
        m_writeStart = start + static_cast<int64_t>(text.size());
        m_position = m_writeStart;
        WrittenUpTo(m_writeStart);
        return kOk;
    } catch (const platform::FileException&) {
    }
    // As a block of the buffer: the file is left as it was before it.
    m_writeFailed = 1;
    CutBackTo(start);
    return kWriteFailed;
}

void CRecordFile::WrittenUpTo(int64_t end) {
    // Whole pages only, a few megabytes at a time: the sync at the end then
    // waits for the last stretch instead of the whole file, and the disk
    // works while the file is made. A disk with a cache of its own keeps
    // what it was sent until a sync, so every few stretches one is made on
    // the side.
    constexpr int64_t kStretch = int64_t{4} << 20;
    constexpr int64_t kSyncStretch = 2 * kStretch;
    constexpr int64_t kPage = 4096;
    const int64_t upTo = end & ~(kPage - 1);
    if (!m_writebackEarly || upTo - m_writebackFrom < kStretch) {
        return;
    }
    m_file.StartWriteback(m_writebackFrom, upTo - m_writebackFrom);
    m_writebackFrom = upTo;
    if (upTo - m_syncedFrom >= kSyncStretch) {
        try {
            if (!m_backgroundSync) {
                m_backgroundSync = std::make_unique<platform::BackgroundSync>(m_file);
            }
            m_backgroundSync->Request();
        } catch (const std::bad_alloc&) {
            // Only sooner durable: the sync before the rename does it all.
        }
        m_syncedFrom = upTo;
    }
}

int CRecordFile::FlushWrites() {
    if (m_writeBuffer.empty() || !m_file.IsOpen()) {
        return kOk;
    }
    const int64_t start = m_writeStart;
    try {
        m_file.Seek(start, platform::File::begin);
        m_file.Write(m_writeBuffer);
        m_writeStart += static_cast<int64_t>(m_writeBuffer.size());
        m_writeBuffer.clear();
        WrittenUpTo(m_writeStart);
        return kOk;
    } catch (const platform::FileException&) {
    }
    // As with a single line: the file is left as it was before the block.
    m_writeBuffer.clear();
    m_writeFailed = 1;
    CutBackTo(start);
    return kWriteFailed;
}

std::string CRecordFile::ReadLine(uint32_t* pLineStart) {
    std::string line;
    ReadLine(line, pLineStart);
    return line;
}

bool CRecordFile::ReadLine(std::string& line, uint32_t* pLineStart) {
    const ReadPlace place = GetReadPlace();
    std::string_view view;
    const bool got = ReadLineView(view, pLineStart);
    try {
        line.assign(view);
        return got;
    } catch (const std::bad_alloc&) {
    }
    // No room for the copy: the line is not taken.
    SetReadPlace(place);
    DropReadBuffer();
    m_readError = 17;
    m_endOfFile = 1;
    line.clear();
    return false;
}

std::string_view CRecordFile::TakeLine(size_t begin, size_t end, uint32_t* pLineStart) {
    ++m_lineCount;
    m_endOfFile = 0;
    m_currentLineStart = static_cast<uint32_t>(m_bufferStart + static_cast<int64_t>(begin));
    m_lastLineStart = m_currentLineStart;
    if (pLineStart != nullptr) {
        *pLineStart = m_currentLineStart;
    }
    return {ReadData() + begin, end - begin};
}

char* CRecordFile::ReadData() const {
    return m_chunk ? m_chunk->Data() + m_readOffset : nullptr;
}

std::shared_ptr<CRecordFile::ReadChunk> CRecordFile::FreeChunk(size_t capacity) {
    if (capacity > kChunkCapacity) {
        // A line this long is rare: its chunk is not kept.
        const size_t grown = m_chunk ? m_chunk->capacity * 2 : 0;
        return std::make_shared<ReadChunk>(std::max(grown, capacity), false);
    }
    for (const std::shared_ptr<ReadChunk>& chunk : m_chunks) {
        if (chunk != m_chunk && chunk.use_count() == 1) {
            // Whoever held it last is done with its bytes (their release of
            // the hold comes before this).
            std::atomic_thread_fence(std::memory_order_acquire);
            return chunk;
        }
    }
    m_chunks.reserve(m_chunks.size() + 1);
    auto chunk = std::make_shared<ReadChunk>(kChunkCapacity, true);
    m_chunks.push_back(chunk);
    return chunk;
}

void CRecordFile::MakeReadRoom(size_t begin) {
    const size_t keep = m_readSize - begin;
    // Besides m_chunk, the pool's own reference.
    const long owners = m_chunk && m_chunk->pooled ? 2 : 1;
    const bool held = m_chunk && m_chunk.use_count() > owners;
    if (m_chunk && !held && !m_chunk->view && m_chunk->capacity - keep >= kReadChunk) {
        std::atomic_thread_fence(std::memory_order_acquire);
        if (keep > 0 && ReadData() + begin != m_chunk->bytes.get()) {
            // The part line left over moves to the front.
            std::memmove(m_chunk->bytes.get(), ReadData() + begin, keep);
        }
    } else {
        // The bytes read so far stay as they are for those who hold them.
        std::shared_ptr<ReadChunk> next = FreeChunk(keep + kReadChunk);
        if (keep > 0) {
            std::memcpy(next->bytes.get(), ReadData() + begin, keep);
        }
        m_chunk = std::move(next);
    }
    m_readOffset = 0;
    m_readSize = keep;
    m_bufferStart += static_cast<int64_t>(begin);
}

bool CRecordFile::MapMore(size_t begin, size_t& got) {
    if (m_readCut->load()) {
        // What was read from the last window is not the file's.
        throw platform::FileException(platform::FileException::genericException, m_name, EIO);
    }
    const size_t keep = m_readSize - begin;
    const int64_t lineStart = m_bufferStart + static_cast<int64_t>(begin);
    const int64_t offset = m_bufferStart + static_cast<int64_t>(m_readSize);
    const int64_t length = m_file.GetLength();
    if (offset >= length) {
        // The end: the part line stays where it is, as after a read of none.
        m_readOffset += begin;
        m_bufferStart = lineStart;
        m_readSize = keep;
        got = 0;
        return true;
    }
    const auto page = static_cast<int64_t>(platform::FileView::PageSize());
    const int64_t from = lineStart - lineStart % page;
    // A window, or the part line and a block after it when the line is
    // longer than that (up to kLongestLine, then it is read past).
    const int64_t to = std::min(length, std::max(from + static_cast<int64_t>(kMapWindow),
                                                 offset + static_cast<int64_t>(kReadChunk)));
    std::unique_ptr<platform::FileView> window =
        m_mapAhead ? m_mapAhead->Take(from, std::min(length, offset + int64_t{kReadChunk}))
                   : nullptr;
    if (window) {
        ++m_windowsMappedAhead;
    } else {
        window = platform::FileView::Map(m_file, from, static_cast<size_t>(to - from), m_readCut);
    }
    if (!window) {
        return false;
    }
    const int64_t start = window->Offset();
    const int64_t end = start + static_cast<int64_t>(window->Size());
    if (end < length) {
        MapAhead(end, length);
    }
    m_chunk = std::make_shared<ReadChunk>(std::move(window), m_mapAhead);
    m_readMapped = true;
    m_readOffset = static_cast<size_t>(lineStart - start);
    m_bufferStart = lineStart;
    m_readSize = static_cast<size_t>(end - lineStart);
    got = static_cast<size_t>(end - offset);
    return true;
}

void CRecordFile::MapAhead(int64_t end, int64_t length) {
    if (!m_mapAheadAllowed) {
        return;
    }
    try {
        if (!m_mapAhead) {
            m_mapAhead = std::make_shared<MapAheadThread>();
        }
    } catch (const std::system_error&) {
        // No thread for it: each window is mapped when it is come to.
        m_mapAheadAllowed = false;
        return;
    }
    // The next window starts far enough back to hold the part line the
    // reader will have left at this one's end.
    const auto page = static_cast<int64_t>(platform::FileView::PageSize());
    const int64_t back = std::max(int64_t{0}, end - static_cast<int64_t>(kPartLineRoom));
    const int64_t from = back - back % page;
    const int64_t to = std::min(length, from + static_cast<int64_t>(kMapWindow));
    m_mapAhead->Ask(m_file, from, static_cast<size_t>(to - from), m_readCut);
}

size_t CRecordFile::ReadMore(size_t begin) {
    if (m_mapAllowed) {
        size_t got = 0;
        if (MapMore(begin, got)) {
            return got;
        }
        // Refused (no room for another mapping): read as any file from here on.
        m_mapAllowed = false;
    }
    const size_t keep = m_readSize - begin;
    const int64_t offset = m_bufferStart + static_cast<int64_t>(m_readSize);
    std::shared_ptr<ReadChunk> ahead = m_readAhead ? m_readAhead->Take(offset) : nullptr;
    size_t got = 0;
    if (ahead && keep <= kPartLineRoom) {
        // The part line goes just before the block read ahead.
        const size_t at = kPartLineRoom - keep;
        if (keep > 0) {
            std::memcpy(ahead->bytes.get() + at, ReadData() + begin, keep);
        }
        m_chunk = std::move(ahead);
        m_readOffset = at;
        m_readSize = keep;
        m_bufferStart += static_cast<int64_t>(begin);
        got = kReadChunk;
    } else {
        MakeReadRoom(begin);
        m_file.Seek(offset, platform::File::begin);
        got = m_file.Read(ReadData() + m_readSize, kReadChunk);
    }
    m_readSize += got;
    if (got == kReadChunk) {
        StartReadAhead(offset + static_cast<int64_t>(got));
    }
    return got;
}

void CRecordFile::StartReadAhead(int64_t offset) {
    if (!m_readAheadAllowed) {
        return;
    }
    // Without a thread for it, the reader reads for itself; no memory for
    // a chunk is no memory, as for any read.
    try {
        if (!m_readAhead) {
            m_readAhead = std::make_unique<ReadAheadThread>(m_file);
        }
    } catch (const std::system_error&) {
        m_readAheadAllowed = false;
        return;
    }
    m_readAhead->Fill(offset, [this] { return FreeChunk(kChunkCapacity); });
}

bool CRecordFile::ReadLineView(std::string_view& line, uint32_t* pLineStart) {
    m_readError = 0;
    line = {};
    if (!m_file.IsOpen()) {
        return false;
    }
    FlushWrites();
    try {
        const int64_t bufferEnd = m_bufferStart + static_cast<int64_t>(m_readSize);
        if (m_position < m_bufferStart || m_position > bufferEnd) {
            m_readSize = 0;
            m_bufferStart = m_position;
        }
        size_t begin = static_cast<size_t>(m_position - m_bufferStart);
        size_t scan = begin;
        for (;;) {
            const char* data = ReadData();
            const size_t size = m_readSize;
            while (scan < size) {
                const void* found = std::memchr(data + scan, '\r', size - scan);
                if (found == nullptr) {
                    scan = size;
                    break;
                }
                const size_t cr = static_cast<size_t>(static_cast<const char*>(found) - data);
                if (cr + 1 >= size) {
                    // Whether an LF follows is in the next chunk.
                    scan = cr;
                    break;
                }
                if (data[cr + 1] == '\n') {
                    m_position = m_bufferStart + static_cast<int64_t>(cr + 2);
                    line = TakeLine(begin, cr, pLineStart);
                    return true;
                }
                scan = cr + 1;
            }
            if (m_readSize - begin > kLongestLine) {
                const int64_t lineStart = m_bufferStart + static_cast<int64_t>(begin);
                const bool crAtEnd = ReadData()[m_readSize - 1] == '\r';
                SkipLongLine(lineStart, crAtEnd);
                return false;
            }
            const size_t got = ReadMore(begin);
            scan -= begin;
            begin = 0;
            if (got == 0) {
                // Bytes after the last CR LF form no line: a writer stopped in
                // the middle of it.
                m_position = m_bufferStart + static_cast<int64_t>(m_readSize);
                if (m_readSize > begin) {
                    m_partialStart = m_bufferStart + static_cast<int64_t>(begin);
                    m_partialSize = static_cast<int64_t>(m_readSize - begin);
                }
                m_endOfFile = 1;
                return false;
            }
        }
    } catch (const platform::FileException&) {
        m_readError = kReadFailed;
    } catch (const std::bad_alloc&) {
        m_readError = 17;
    }
    DropReadBuffer();
    m_endOfFile = 1;
    return false;
}

void CRecordFile::SkipLongLine(int64_t lineStart, bool crAtEnd) {
    // Only the block being looked through is kept: a file that ends in a
    // long run of bytes without a line end (zeros where a power cut left
    // them) is read through in bounded memory.
    for (;;) {
        const size_t got = ReadMore(m_readSize);
        const char* data = ReadData();
        if (got == 0) {
            m_position = m_bufferStart + static_cast<int64_t>(m_readSize);
            m_partialStart = lineStart;
            m_partialSize = m_position - lineStart;
            m_endOfFile = 1;
            DropReadBuffer();
            return;
        }
        const std::string_view block(data, m_readSize);
        const bool endsAcross = crAtEnd && block[0] == '\n';
        const size_t cr = endsAcross ? 0 : block.find("\r\n");
        if (cr != std::string_view::npos) {
            // A line no writer of the family makes: not taken.
            m_position = m_bufferStart + static_cast<int64_t>(endsAcross ? 1 : cr + 2);
            m_readError = 17;
            m_endOfFile = 1;
            DropReadBuffer();
            return;
        }
        crAtEnd = block.back() == '\r';
    }
}

int CRecordFile::WriteSessionLine(uint32_t formatId) {
    if (!m_file.IsOpen()) {
        return kNotOpen;
    }
    FlushWrites();
    try {
        if (m_file.GetLength() == 0) {
            return kNotOpen;
        }
    } catch (const platform::FileException&) {
        return kWriteFailed;
    }
    const platform::DateTime now = platform::LocalNow(m_clock);
    const int written = WriteLine(platform::Format(Shared(formatId).c_str(), now.month, now.day,
                                                   now.year, now.hour, now.minute),
                                  0);
    if (written != kOk) {
        return written;
    }
    try {
        m_file.Flush();
    } catch (const platform::FileException&) {
        return kWriteFailed;
    }
    return kOk;
}

int CRecordFile::WriteSessionTime() {
    return WriteSessionLine(kSessionTimeFormat);
}

int CRecordFile::WriteNewSession() {
    return WriteSessionLine(kNewSessionFormat);
}

bool CRecordFile::WriteHeaderSection() {
    return WriteLine(Shared(kHeaderLine), 0) == kOk;
}

int CRecordFile::WriteHeaderLine() {
    return WriteLine(Shared(kHeaderKey), 1);
}

bool CRecordFile::EndUse() {
    // Dump records still held back go into the file before it closes.
    const bool pendingWritten = WritePending() == kOk && FlushWrites() == kOk && m_writeFailed == 0;
    m_bufferedWrites = 0;
    m_pendingText.clear();
    m_lineCount = 0;
    m_currentLineStart = 0;
    m_lastLineStart = 0;
    m_endOfFile = 1;
    DropReadBuffer();
    // Runs taken from the file may still hold a chunk: theirs is freed
    // when they are done.
    m_readAhead.reset();
    if (m_mapAhead) {
        // Nothing is mapped from the file once it is closed; the windows
        // still held are unmapped as they are let go.
        m_mapAhead->Cancel();
        m_mapAhead.reset();
    }
    m_readAheadAllowed = false;
    m_mapAllowed = false;
    m_chunk.reset();
    m_chunks.clear();
    m_readOffset = 0;
    return pendingWritten;
}

int CRecordFile::Close() {
    if (!m_file.IsOpen()) {
        return 0;
    }
    const bool pendingWritten = EndUse();
    if (m_aside) {
        // Never committed: the new file goes, the old one stays as it was.
        m_backgroundSync.reset();
        m_file.Abort();
        m_aside.reset();
        return 0;
    }
    try {
        if (m_noFlush == 0) {
            m_file.Flush();
        }
        m_file.Close();
    } catch (const platform::FileException&) {
        return 0;
    }
    return pendingWritten ? 1 : 0;
}

int CRecordFile::Rewind() {
    if (!m_file.IsOpen()) {
        return 0;
    }
    try {
        SeekRead(0);
    } catch (const platform::FileException&) {
        return 0;
    }
    m_lineCount = 0;
    m_endOfFile = 0;
    m_currentLineStart = 0;
    return 1;
}

int CRecordFile::StepBack() {
    if (!m_file.IsOpen()) {
        return 0;
    }
    try {
        SeekRead(m_currentLineStart);
    } catch (const platform::FileException&) {
        return 0;
    }
    m_lineCount = std::max(0, m_lineCount - 1);
    return 1;
}

std::string CRecordFile::EscapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\r' && next == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\' && (next == 'n' || next == 't')) {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

std::string CRecordFile::GetFirstLine(const std::string& text) {
    const size_t tab = text.find('\t');
    const size_t crlf = text.find("\r\n");
    return text.substr(0, std::min(tab, crlf));
}

bool CRecordFile::IsRecordingDataKind(int dataKind) {
    return dataKind == kCurrentData || dataKind == kDataDump;
}

std::string CRecordFile::GetSectionLine(int dataKind) {
    switch (dataKind) {
        case kCurrentData:
            return Shared(kCurrentDataSection);
        case kDataDump:
            return Shared(kDataDumpSection);
        default:
            // Real-time data has no column line a reader understands, and
            // an unknown kind none at all: such a recording is refused.
            return {};
    }
}

std::string CRecordFile::GetColumnLine(int dataKind) {
    switch (dataKind) {
        case kCurrentData:
            return Shared(kCurrentDataColumns);
        case kDataDump:
            return Shared(kDumpColumns);
        default:
            return {};
    }
}

std::string CRecordFile::GetClosedSystemSectionLine() {
    return Shared(kClosedSystemSection);
}

std::string CRecordFile::GetClosedSystemColumnLine() {
    return Shared(kClosedSystemColumns);
}

int CRecordFile::ParseValues(const std::string& text, int maxCount, std::span<float> values) {
    return m_valueParser.ParseTabFields(text, maxCount, values);
}

int CRecordFile::OpenForDump(const std::string& fileName) {
    if (OpenForAppend(fileName) != 1) {
        return 0;
    }
    m_pendingText.clear();
    m_endOfFile = 0;
    return 1;
}

int CRecordFile::WriteDumpHeader(int serialNumber, int typeCode, float firmwareVersion) {
    const std::string lines[] = {
        Shared(kHeaderLine),
        platform::Format(Shared(kDumpSystemSettingsFormat).c_str(), serialNumber,
                         GetInstrumentTypeName(typeCode).c_str(),
                         static_cast<double>(firmwareVersion)),
        Shared(kDataDumpSection),
        Shared(kDumpColumns),
    };
    for (const std::string& line : lines) {
        if (WriteLine(line, 0) != kOk) {
            return kDumpFailed;
        }
    }
    return kDumpReady;
}

std::string CRecordFile::GetInstrumentTypeName(int typeCode) {
    switch (typeCode) {
        case 10:
        case 11:
        case 12:
            return Shared(kFirstTypeName + static_cast<uint32_t>(typeCode - 10));
        case 20:
        case 21:
        case 22:
            return Shared(kFirstTypeName + 3 + static_cast<uint32_t>(typeCode - 20));
        default:
            return "UNKNOWN";
    }
}

int CRecordFile::WriteExpected(int count) {
    const std::string lines[] = {
        platform::Format(Shared(kExpectedFormat).c_str(), count),
        Shared(kDataDumpSection),
        Shared(kDumpColumns),
    };
    for (const std::string& line : lines) {
        const int written = WriteLine(line, 0);
        if (written != kOk) {
            return written;
        }
    }
    return kOk;
}

int CRecordFile::AddBufferedLine(const std::string& text) {
    if (m_pendingText.size() + text.size() < kDumpBatchChars) {
        m_pendingText += text;
        return 1;
    }
    if (WritePending() != kOk) {
        // Keep the batch and the new line for the next write rather than
        // losing records; the caller learns of the failure.
        m_pendingText += text;
        return 0;
    }
    m_pendingText = text;
    return 1;
}

int CRecordFile::WriteReceived(int received, int expected) {
    const int pending = WritePending();
    m_pendingText.clear();
    int result = pending;
    if (pending == kOk) {
        // Without its records the dump must not claim to be complete.
        result =
            WriteLine(platform::Format(Shared(kReceivedFormat).c_str(), received, expected), 0);
    }
    const int closed = Close();
    if (result != kOk) {
        return result;
    }
    return closed == 1 ? kOk : kWriteFailed;
}

int64_t CRecordFile::GetFileLength() const {
    if (!m_writeBuffer.empty()) {
        return m_writeStart + static_cast<int64_t>(m_writeBuffer.size());
    }
    return m_file.GetLength();
}

void CRecordFile::SeekRead(int64_t position) {
    FlushWrites();
    m_file.Seek(position, platform::File::begin);
    m_position = position;
}

void CRecordFile::SetLineStarts(uint32_t start) {
    m_currentLineStart = start;
    m_lastLineStart = start;
}

std::string_view CRecordFile::PeekReadAhead() const {
    const int64_t bufferEnd = m_bufferStart + static_cast<int64_t>(m_readSize);
    if (!m_file.IsOpen() || !m_writeBuffer.empty() || m_position < m_bufferStart ||
        m_position >= bufferEnd) {
        return {};
    }
    const size_t begin = static_cast<size_t>(m_position - m_bufferStart);
    return {ReadData() + begin, m_readSize - begin};
}

CRecordFile::ReadHold CRecordFile::HoldReadAhead() const {
    return m_chunk;
}

void CRecordFile::SkipReadAhead(size_t bytes, int lines, uint32_t lastStart) {
    if (lines <= 0) {
        return;
    }
    m_position += static_cast<int64_t>(bytes);
    m_lineCount += lines;
    m_endOfFile = 0;
    m_readError = 0;
    SetLineStarts(lastStart);
}

void CRecordFile::DropReadBuffer() {
    m_readSize = 0;
    m_bufferStart = m_position;
}

int CRecordFile::WritePending() {
    if (m_pendingText.empty()) {
        return kOk;
    }
    const int written = WriteLine(m_pendingText, 0);
    if (written == kOk) {
        m_pendingText.clear();
    }
    return written;
}
