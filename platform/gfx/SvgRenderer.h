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
    // Writes the picture to a file (replacing it whole); throws FileException.
    static void Save(const std::string& path, std::span<const Primitive> primitives, Size size);
};

}  // namespace platform
