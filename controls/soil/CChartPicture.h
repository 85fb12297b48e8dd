#pragma once

#include <vector>

#include "platform/gfx/OffscreenSurface.h"

// The soil chamber control's off-screen picture. The chart runs for hours,
// one sample after another, and every sample paints its value cells over
// the last ones: the picture forgets whatever a later opaque fill hides, and
// whatever a copy clips away entirely, so that it holds what one screen
// shows and not the whole history.
class CChartPicture : public platform::OffscreenSurface {
public:
    using OffscreenSurface::OffscreenSurface;

protected:
    void Emit(platform::Primitive primitive) override;

private:
    // What each kept drawing can touch, in the order of the drawings.
    std::vector<platform::Rect> m_bounds;
};
