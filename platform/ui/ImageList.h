#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/OffscreenSurface.h"
#include "platform/gfx/Primitive.h"

namespace platform {

// Image list creation flags.
inline constexpr uint32_t ILC_COLOR = 0x0000;
inline constexpr uint32_t ILC_MASK = 0x0001;
inline constexpr uint32_t ILC_COLORDDB = 0x00FE;

// An image list: pictures of one size, each drawn once on an off-screen
// surface and kept as its drawing, that list views show beside their texts.
// What was filled in an image's mask colour is left out: it shows the
// background.
class ImageList {
public:
    // False when the size is not positive or the list exists already.
    bool Create(int cx, int cy, uint32_t flags, int initial, int grow);
    bool IsCreated() const { return created_; }
    Size GetImageSize() const { return size_; }
    int GetImageCount() const { return static_cast<int>(images_.size()); }

    // The index of the new image; -1 when the list does not exist.
    int Add(const OffscreenSurface& bitmap, Color mask);
    // The drawing of image i within its size (empty for no such image).
    std::vector<Primitive> GetImage(int i) const;

private:
    bool created_ = false;
    Size size_;
    std::vector<std::vector<Primitive>> images_;
};

}  // namespace platform
