#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Canvas.h"

namespace platform {

// A canvas that keeps what was drawn, in order. Tests assert on it; the SVG
// renderer turns it into a picture.
class RecordingCanvas : public Canvas {
public:
    const std::vector<Primitive>& Primitives() const { return primitives_; }
    void Clear() { primitives_.clear(); }

    // The texts drawn, in order.
    std::vector<std::string> Texts() const;
    // The last text primitive whose text equals the given one; nullptr if none.
    const Primitive* FindText(std::string_view text) const;
    // The last filled rectangle that covers the point; nullptr if none.
    const Primitive* FillAt(Point devicePoint) const;

protected:
    void Emit(Primitive primitive) override { primitives_.push_back(std::move(primitive)); }
    // Drops what was drawn where pred holds (for a surface that forgets what
    // it no longer shows).
    template <class Pred>
    void Forget(Pred pred) {
        std::erase_if(primitives_, pred);
    }

private:
    std::vector<Primitive> primitives_;
};

}  // namespace platform
