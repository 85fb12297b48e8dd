#pragma once

#include "platform/gfx/RecordingCanvas.h"

namespace platform {

// An off-screen surface (the framework's memory bitmap selected into a
// memory context): painted once, it keeps its content between paints and
// is copied to the window with Canvas::BitBlt. Content outside its size
// never shows.
class OffscreenSurface : public RecordingCanvas {
public:
    explicit OffscreenSurface(Size size = {}) : size_(size) {}

    Size GetSize() const { return size_; }
    // A new size drops the old content, as a new bitmap would.
    void Resize(Size size) {
        size_ = size;
        Clear();
    }

private:
    Size size_;
};

}  // namespace platform
