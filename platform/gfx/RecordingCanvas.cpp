/*
 * Searches the recorded primitives; the pointers returned lead into that list and hold only until
 * it next changes.
 */
#include "platform/gfx/RecordingCanvas.h"

namespace platform {

std::vector<std::string> RecordingCanvas::Texts() const {
    std::vector<std::string> out;
    for (const Primitive& p : primitives_) {
        if (p.kind == Primitive::Kind::Text) {
            out.push_back(p.text);
        }
    }
    return out;
}

const Primitive* RecordingCanvas::FindText(std::string_view text) const {
    // Backwards, so that of equal texts the one drawn last is found.
    for (auto it = primitives_.rbegin(); it != primitives_.rend(); ++it) {
        if (it->kind == Primitive::Kind::Text && it->text == text) {
            return &*it;
        }
    }
    return nullptr;
}

const Primitive* RecordingCanvas::FillAt(Point devicePoint) const {
    for (auto it = primitives_.rbegin(); it != primitives_.rend(); ++it) {
        // An ellipse is tested by its bounding rectangle, corners included.
        const bool filled =
            (it->kind == Primitive::Kind::Rectangle || it->kind == Primitive::Kind::Ellipse) &&
            !it->brush.hollow;
        // A clipped fill covers only what its clip lets through.
        if (filled && it->rect.Contains(devicePoint) &&
            (!it->clip || it->clip->Contains(devicePoint))) {
            return &*it;
        }
    }
    return nullptr;
}

}  // namespace platform
