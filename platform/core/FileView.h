#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class File;

// Bytes of an open file read where the system keeps them (mapped), not
// copied out. A file cut shorter while it is mapped (by another program, or
// by a writer taking back a failed write) does not bring the program down:
// the bytes it no longer has read as zeros and the view's cut flag is set,
// so that whoever read through the view reports the read as failed.
class FileView {
public:
    // A flag that outlives the views that may set it.
    using CutFlag = std::shared_ptr<std::atomic<bool>>;

    // [offset, offset + length) of file, offset a multiple of PageSize();
    // null when the system refuses the mapping or too many views are open
    // (the caller then reads as before).
    static std::unique_ptr<FileView> Map(const File& file, int64_t offset, size_t length,
                                         CutFlag cut);
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    const char* Data() const { return data_; }
    size_t Size() const { return size_; }
    int64_t Offset() const { return offset_; }

    static size_t PageSize();

private:
    FileView(int64_t offset, CutFlag cut);

    char* data_ = nullptr;
    size_t size_ = 0;
    int64_t offset_;
    // Where the view is known to the bus-error handler.
    size_t slot_ = 0;
    CutFlag cut_;
};

}  // namespace platform
