#pragma once

#include <span>
#include <string>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Primitive.h"

namespace platform {

// Turns recorded primitives into an SVG picture of the given size, for the
// front end and for a person to look at. Pixel-exact where it matters: a
// one-pixel outline lies on the pixels the framework would set.
class SvgRenderer {
public:
    static std::string Render(std::span<const Primitive> primitives, Size size);

    // A picture whose overlay (a cursor) changes while the rest stays: the
    // rest as one picture, and the overlay as a small one to lay over it at
    // overlayBox, which draws again whatever lies in its areas, so that the
    // two show the pixels of the whole picture. For pictures that fill
    // their background. No overlay: overlay is empty.
    struct Layers {
        std::string picture;
        std::string overlay;
        Rect overlayBox;
    };
    // withPicture false: the overlay only (the caller keeps the picture).
    static Layers RenderLayers(std::span<const Primitive> primitives, Size size,
                               bool withPicture = true);
    // The pixels a primitive may set as drawn here (within its clip).
    static Rect Bounds(const Primitive& primitive);
    // Writes the picture to a file (replacing it whole); throws FileException.
    static void Save(const std::string& path, std::span<const Primitive> primitives, Size size);
};

}  // namespace platform
