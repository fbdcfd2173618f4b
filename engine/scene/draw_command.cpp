/*
 * Copies a texture's description into a DrawTexture and computes a command's bounds by
 * transforming its content box.
 */
#include "engine/scene/draw_command.h"

namespace engine {

DrawTexture DrawTexture::of(const Texture2D* texture) {
    DrawTexture drawn;
    // No texture yields a default-constructed DrawTexture, so callers may pass null.
    if (!texture) return drawn;
    drawn.source = texture->getSource();
    drawn.name = texture->getSourceName();
    drawn.pixelsWide = texture->getPixelsWide();
    drawn.pixelsHigh = texture->getPixelsHigh();
    drawn.rendered = texture->getRenderedContent();
    drawn.pixels = texture->getImagePixels();
    return drawn;
}

Rect DrawCommand::getBounds() const {
    return transform.transformRect(Rect(Vec2::ZERO, contentSize));
}

}  // namespace engine
