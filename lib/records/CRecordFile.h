#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/records/CValueParser.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/BackgroundSync.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/FileView.h"

// The one writer (and line reader) of every file of the data-file family:
// data files, data dumps, recalculated and closed-system files. A file head
// line, session lines, section and column lines, then key and data lines,
// each ended by CR LF. Used for one open-write-close cycle at a time.
class CRecordFile {
public:
    // Head values of data files, dumps and closed-system files.
    static constexpr int kHeadMajor = 1;
    static constexpr int kHeadMinor = 2;
    static constexpr int kHeadPlatform = 1;
    static constexpr int kHeadReserved = 0;

    // Recording data kinds.
    static constexpr int kRealTimeData = 200;
    static constexpr int kCurrentData = 201;
    static constexpr int kDataDump = 202;

    // Results of the head checks and the writes.
    static constexpr int kOk = 1;
    static constexpr int kWriteFailed = 0;
    static constexpr int kMajorDiffers = 2;
    static constexpr int kMinorDiffers = 3;
    static constexpr int kPlatformDiffers = 4;
    static constexpr int kReservedDiffers = 5;
    static constexpr int kNotOpen = 7;
    static constexpr int kNoFirstLine = 8;
    static constexpr int kNotAHead = 9;
    static constexpr int kIncompleteHead = 10;
    static constexpr int kTooFewHeadValues = 20;
    static constexpr int kHeadOnly = 40;
    // The file's last line has no CR LF (a writer stopped in the middle of
    // it): nothing may be appended to it.
    static constexpr int kLastLineIncomplete = 41;

    // Results of the dump head.
    static constexpr int kDumpReady = 6;
    static constexpr int kDumpFailed = 7;

    // Keeps read bytes as they are (HoldReadAhead).
    using ReadHold = std::shared_ptr<const void>;
    // Blocks read ahead at most (for a file opened for reading alone).
    static constexpr size_t kReadAheadBlocks = 8;

    // Session lines take the local time from the program's steady clock.
    CRecordFile();
    explicit CRecordFile(const platform::Clock& clock);
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;
    virtual ~CRecordFile();

    // 1 opened, 0 not. Resets the line counter, end flag and line starts.
    int Open(const std::string& fileName, unsigned openFlags);
    // An existing file, read/write, not truncated; refused (0) when its
    // last line has no CR LF, which the next line would be glued onto.
    int OpenForAppend(const std::string& fileName);
    // A whole new file for fileName, written beside it: fileName keeps what
    // it holds (or stays missing) until CommitAside puts the new file in
    // its place, and for ever when a write, the flush, the close or the
    // rename fails. Close (or the destructor) without CommitAside drops
    // the new file. 1 opened, 0 not (GetLastError says why).
    int OpenAside(const std::string& fileName);
    // 1 the new file is in place; 0 it is not and is gone (GetLastError).
    int CommitAside();
    // Why the last open, write or commit failed: the framework's cause and
    // the system's error, and the file's name as the caller gave it
    // (cause none when nothing failed).
    platform::FileException GetLastError() const;
    // The last failure was the open itself: nothing was written.
    bool OpenFailed() const { return m_openFailed; }
    // What stopped the last open or write, in the file-status texts: the
    // cause of an open that failed ("File Error [Access Denied]" ...),
    // "File Error [Error Writing to File]" for a write.
    std::string DescribeFailure() const;
    // For a write that failed, its cause when that tells more ("File Error
    // [Disk is Full]"); empty otherwise.
    std::string DescribeCause() const;
    // Why appending to the data file fileName fails now, for one who saw a
    // writer of it fail but not why: in the file-status texts ("File Error
    // [Disk is Full]", "File Error [Access Denied]", ...), as far as the
    // system tells without a byte of the file changed. The file is opened
    // for writing (not created, not cut), then a block is written, made
    // durable and removed again in a new file beside it, which a full or
    // failing disk refuses. "File Error [Error Writing to File]" when both
    // went well.
    static std::string DescribeAppendFailure(const std::string& fileName);
    // Starts a session in a data file (creating it with bCreate 1) and
    // closes it again: 1 done, 0 not opened or not written, else the head
    // check's code, or kLastLineIncomplete (nothing written).
    int OpenTabrix(const std::string& fileName, int bCreate);

    int CheckOrWriteHead(int major, int minor, int platform, int reserved, int bCheckPlatform);
    int CheckHead(int major, int minor, int platform, int reserved, int bCheckPlatform);
    int CheckHeadOnly();

    // Appends at the end of the file, with CR LF when bAddLineEnd is 1:
    // 1 written, 0 failed (the file is left as it was), 7 not open. An
    // empty text without line end is nothing to write and gives 0, so that
    // a refused section or column line stops its writer.
    int WriteLine(const std::string& text, int bAddLineEnd);
    // For a writer that streams a whole file (a recalculation or an
    // export): with 1 (until Close), lines collect in one buffer that goes
    // out in large blocks, before any read or head check, and at Close; a
    // text of 64 KiB or more without a line end to add goes out as it
    // stands, after the buffer. A failed block is taken back whole and
    // reported by the write that sent it, by FlushWrites or by Close. Files written record by
    // record stay unbuffered, so that each record reaches the disk when it is closed.
    void SetBufferedWrites(int bBuffered);
    // Sends the buffered lines: 1 written (or nothing to write), 0 failed.
    int FlushWrites();
    // The next line without its CR LF; empty at the end (end flag set).
    std::string ReadLine(uint32_t* pLineStart = nullptr);
    // The same into a caller's string, whose storage is reused: true for a
    // line, false at the end or on a read error.
    bool ReadLine(std::string& line, uint32_t* pLineStart);
    // Bytes after the last CR LF are no line: what a writer stopped in the
    // middle of a line (a power cut) leaves. Once a read met them at the end
    // of the file, where they start and how many there are; -1 and 0 when
    // none were met since the file was opened.
    int64_t GetPartialLineStart() const { return m_partialStart; }
    int64_t GetPartialLineSize() const { return m_partialSize; }
    // Why the last ReadLine gave nothing: 0 the end of the file (or a line),
    // 6 a read error, 17 no memory for the line (also a line longer than
    // kLongestLine).
    int GetReadError() const { return m_readError; }
    // True when bytes read from the file since it was opened, here or
    // through a hold on other threads, were read after the file had been
    // cut shorter under them (they read as zeros): what was made of them is
    // not the file's. Only a file read mapped (AllowMapping) can be cut
    // under the bytes read: copied bytes are the file's as it was.
    bool ReadWasCut() const { return m_readCut && m_readCut->load(); }
    // Some of the file was read mapped since it was opened.
    bool WasReadMapped() const { return m_readMapped; }
    // Windows that were mapped ahead, on a thread of their own, while the
    // one before was read.
    size_t GetWindowsMappedAhead() const { return m_windowsMappedAhead; }
    // GetReadError's value for a read that failed.
    static constexpr int kReadFailed = 6;
    static constexpr size_t kMapAtLeast = size_t{1} << 20;
    static constexpr size_t kMapWindow = size_t{4} << 20;
    // Whether the files opened from now on, for reading alone and from
    // kMapAtLeast bytes on, are read mapped, a window at a time, instead of
    // copied out in blocks (they are not unless told). Each page of a window
    // costs the system a fault at its first read: on a virtual machine whose
    // host keeps its page tables that costs more than copying the page, and
    // elsewhere mapping saves little, the copies being made on the thread
    // that reads ahead.
    void AllowMapping(bool allowed) { m_mapWanted = allowed; }
    // No line of the family comes near this; a longer one is not held.
    static constexpr size_t kLongestLine = 16u << 20;
    // How far the head checks read to find the first line: a head line is a
    // few dozen bytes, and a file that is no data file is not read further.
    static constexpr size_t kFirstLineReach = 4096;
    // 1 when the file is empty or ends with CR LF, kLastLineIncomplete when
    // it does not, 0 when it cannot be read, 7 not open.
    int CheckLastLineEnd();
    int WriteSessionTime();
    int WriteNewSession();
    bool WriteHeaderSection();
    int WriteHeaderLine();
    int Close();
    int Rewind();
    int StepBack();

    // Free text made one field: CR LF -> \n, TAB -> \t, and a backslash
    // before "n" or "t" doubled so that the reader gives back what was typed.
    static std::string EscapeText(const std::string& text);
    // The text up to its first CR LF or TAB.
    static std::string GetFirstLine(const std::string& text);
    // Section and column lines of a recording data kind; empty (refused) for
    // every kind but current data and data dump.
    static std::string GetSectionLine(int dataKind);
    static std::string GetColumnLine(int dataKind);
    static bool IsRecordingDataKind(int dataKind);
    static std::string GetClosedSystemSectionLine();
    static std::string GetClosedSystemColumnLine();
    int ParseValues(const std::string& text, int maxCount, std::span<float> values);

    // Data dump: the file stays open from OpenForDump to WriteReceived and
    // records are written in batches.
    int OpenForDump(const std::string& fileName);
    int WriteDumpHeader(int serialNumber, int typeCode, float firmwareVersion);
    static std::string GetInstrumentTypeName(int typeCode);
    int WriteExpected(int count);
    int AddBufferedLine(const std::string& text);
    int WriteReceived(int received, int expected);

    bool IsOpen() const { return m_file.IsOpen(); }
    bool IsAside() const { return m_aside != nullptr; }
    int GetLineCount() const { return m_lineCount; }
    int IsEndOfFile() const { return m_endOfFile; }
    // The head values as the last head check read them.
    int GetHeadValue(int index) const { return m_headValues[static_cast<size_t>(index)]; }
    const std::string& GetFilePath() const { return m_file.GetFilePath(); }
    platform::File::Identity GetFileIdentity() const { return m_file.GetIdentity(); }
    uint32_t GetCurrentLineStart() const { return m_currentLineStart; }
    uint32_t GetLastLineStart() const { return m_lastLineStart; }
    const std::string& GetPendingText() const { return m_pendingText; }

protected:
    // For readers built on this class: the file's length and a move of the
    // read position (both throw platform::FileException).
    int64_t GetFileLength() const;
    void SeekRead(int64_t position);
    int64_t GetReadPosition() const { return m_position; }
    void SetLineStarts(uint32_t start);
    // For a reader that takes a stretch of lines in one step: the bytes
    // already read ahead from the read position on (good until the next
    // read, seek, write or Close; empty when none or while writes wait),
    // where in the file they start, and the step past `lines` lines
    // (`bytes` in all) of them, the last one starting at lastStart.
    std::string_view PeekReadAhead() const;
    // A hold on the storage of the bytes PeekReadAhead gives: while it is
    // kept, they stay as they are (the reader reads on into other storage),
    // on any thread. Null when nothing is read ahead.
    ReadHold HoldReadAhead() const;
    int64_t GetReadAheadStart() const { return m_position; }
    void SkipReadAhead(size_t bytes, int lines, uint32_t lastStart);
    // The line count as error reports give it, set back to a line taken
    // in such a stretch.
    void SetLineCount(int count) { m_lineCount = count; }

private:
    // Closes what is open and starts afresh for a file of that name.
    void ResetForOpen(const std::string& fileName);
    // Everything back to a closed file but the file itself; true when the
    // held-back lines all went out.
    bool EndUse();
    // After a failed write: the file ends at end again, and writing goes on
    // from there.
    void CutBackTo(int64_t end);
    // Storage the file is read into.
    struct ReadChunk;
    // Reads the block after the one whose lines are being looked through,
    // on a thread of its own.
    class ReadAheadThread;
    // Maps the next window of a mapped file, and unmaps those let go, on a
    // thread of its own.
    class MapAheadThread;
    // Where reading stands, to come back to after a look elsewhere.
    struct ReadPlace {
        int64_t position;
        int lineCount;
        int endOfFile;
        uint32_t currentStart;
        uint32_t lastStart;
    };
    ReadPlace GetReadPlace() const {
        return {m_position, m_lineCount, m_endOfFile, m_currentLineStart, m_lastLineStart};
    }
    void SetReadPlace(const ReadPlace& place);
    // The file's first line, read within kFirstLineReach bytes, reading left
    // where it stood. complete: the line had its end (else the text is
    // empty); afterLine: where the next line starts; notAHead: no line end
    // within reach and the bytes there do not begin with the head key.
    std::string ReadFirstLine(bool* complete = nullptr, int64_t* afterLine = nullptr,
                              bool* notAHead = nullptr);
    int OpenReadWrite(const std::string& fileName);
    // ReadLineView's part for a line longer than kLongestLine from lineStart
    // on: its bytes are read past, not kept; it is a line too long to take
    // (read error 17) when a line end comes, else the bytes after the last
    // CR LF. crAtEnd: the bytes looked through so far end with a CR.
    void SkipLongLine(int64_t lineStart, bool crAtEnd);
    int WriteSessionLine(uint32_t formatId);
    int AppendToWriteBuffer(const std::string& text, int bAddLineEnd);
    // A block of the buffered writes sent as it stands, after the buffer.
    int WriteBlock(const std::string& text);
    // The bytes before end were written: sent on to the disk, a stretch at
    // a time, when the file is made durable at its end.
    void WrittenUpTo(int64_t end);
    void DropReadBuffer();
    // ReadLine without a copy: the line stays in the read buffer and the
    // view is good until the next read, seek, write or Close.
    bool ReadLineView(std::string_view& line, uint32_t* pLineStart);
    // Room for a read after the part line from begin on, which moves to the
    // front of a chunk no one else holds (throws bad_alloc).
    void MakeReadRoom(size_t begin);
    // A chunk of at least capacity bytes that no one holds: one of the
    // reader's own when one is free, else a new one.
    std::shared_ptr<ReadChunk> FreeChunk(size_t capacity);
    // Moves the part line from begin on to where the next block goes after
    // it, and reads that block (or takes it from the thread that read it
    // ahead): the bytes read.
    size_t ReadMore(size_t begin);
    // ReadMore's way for a mapped file: the next window, from the page
    // where the part line starts, so that the part line and what follows lie
    // in one view with nothing copied. False when the system refused the
    // window: the file is then read as any other.
    bool MapMore(size_t begin, size_t& got);
    // Asks for the window after the one that ends at end (the file being
    // length bytes long) to be mapped meanwhile.
    void MapAhead(int64_t end, int64_t length);
    void StartReadAhead(int64_t offset);
    char* ReadData() const;
    std::string_view TakeLine(size_t begin, size_t end, uint32_t* pLineStart);
    int WritePending();

    const platform::Clock& m_clock;
    int m_lineCount = 0;
    int m_endOfFile = 0;
    int m_headValues[4] = {0, 0, 0, 0};
    platform::File m_file;
    int m_noFlush = 0;
    uint32_t m_currentLineStart = 0;
    uint32_t m_lastLineStart = 0;
    CValueParser m_valueParser;
    std::string m_pendingText;
    int m_readError = 0;
    // The file written aside (OpenAside) until it is committed or dropped.
    std::unique_ptr<platform::AtomicReplacement> m_aside;
    // The name the file was opened by, and the system's error of a failed
    // open or commit (0: none; write errors the file keeps itself).
    std::string m_name;
    int m_errno = 0;
    bool m_openFailed = false;
    int64_t m_partialStart = -1;
    int64_t m_partialSize = 0;

    // Read-ahead: m_readSize bytes of the file from m_bufferStart on, in
    // m_chunk from m_readOffset on; m_position is where the next ReadLine
    // starts. Never zero-filled. The chunks of the usual size are kept in
    // m_chunks to be read into again once no one holds them: there are as
    // many as were ever held or read ahead into at once.
    std::shared_ptr<ReadChunk> m_chunk;
    std::vector<std::shared_ptr<ReadChunk>> m_chunks;
    // Read mapped, a window at a time; set by the guard of the views when a
    // read met bytes the file no longer had.
    bool m_mapWanted = false;
    bool m_mapAllowed = false;
    bool m_readMapped = false;
    platform::FileView::CutFlag m_readCut;
    size_t m_readOffset = 0;
    // Only a file opened for reading alone is read ahead on another thread.
    bool m_readAheadAllowed = false;
    std::unique_ptr<ReadAheadThread> m_readAhead;
    // The windows' chunks hold it too: it unmaps them as they are let go.
    std::shared_ptr<MapAheadThread> m_mapAhead;
    bool m_mapAheadAllowed = true;
    size_t m_windowsMappedAhead = 0;
    size_t m_readSize = 0;
    int64_t m_bufferStart = 0;
    int64_t m_position = 0;

    // Buffered writes: lines not yet sent, to go at m_writeStart.
    int m_bufferedWrites = 0;
    std::string m_writeBuffer;
    int64_t m_writeStart = 0;
    int m_writeFailed = 0;
    // A file put in place when done is made durable first: its bytes go to
    // the disk as they are written, from m_writebackFrom on.
    bool m_writebackEarly = false;
    int64_t m_writebackFrom = 0;
    // ... and are made durable on another thread from time to time, from
    // m_syncedFrom on: the sync before it is put in place has little left.
    std::unique_ptr<platform::BackgroundSync> m_backgroundSync;
    int64_t m_syncedFrom = 0;
};
