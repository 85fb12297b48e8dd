/*
 * Keeps each picture as the primitives recorded on an off-screen surface, clipped to one common
 * size, not as pixels. Create fixes that size once, and Add answers -1 until it has.
 */
#include "platform/ui/ImageList.h"

#include <algorithm>

namespace platform {

bool ImageList::Create(int cx, int cy, uint32_t flags, int initial, int grow) {
    (void)flags;
    if (created_ || cx <= 0 || cy <= 0) {
        return false;
    }
    (void)grow;
    size_ = {cx, cy};
    images_.reserve(static_cast<size_t>(std::max(0, initial)));
    created_ = true;
    return true;
}

int ImageList::Add(const OffscreenSurface& bitmap, Color mask) {
    if (!created_) {
        return -1;
    }
    const Rect bounds{0, 0, size_.cx, size_.cy};
    std::vector<Primitive> kept;
    for (const Primitive& p : bitmap.Primitives()) {
        // Only fills go: a primitive of another kind in the mask colour stays.
        if (p.IsFill() && p.brush.color == mask) {
            continue;
        }
        Primitive copy = p;
        // A primitive without a clip would otherwise draw past the image's edge.
        copy.clip = copy.clip ? copy.clip->Intersect(bounds) : bounds;
        kept.push_back(std::move(copy));
    }
    images_.push_back(std::move(kept));
    return GetImageCount() - 1;
}

std::vector<Primitive> ImageList::GetImage(int i) const {
    if (i < 0 || i >= GetImageCount()) {
        return {};
    }
    return images_[static_cast<size_t>(i)];
}

}  // namespace platform
