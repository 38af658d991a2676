// Colour helpers for images, sprite renderers and text labels: replace some channels and keep the
// others, or set the whole colour. Each returns what it changed so calls can be chained.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::Extension {

using Channel = std::optional<float>;

// Channels that are given replace the colour's; the others stay.
inline Platform::Color WithChannels(Platform::Color c, Channel r, Channel g, Channel b, Channel a) {
    return {r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)};
}

struct ImageExtension {
    static Platform::Image& ChangeColor(Platform::Image& image, Channel r = {}, Channel g = {}, Channel b = {}, Channel a = {}) {
        image.color = WithChannels(image.color, r, g, b, a);
        return image;
    }
    static Platform::Image& ChangeColor(Platform::Image& image, const Platform::Color& color) {
        image.color = color;
        return image;
    }
};

struct SpriteExtension {
    static Platform::SpriteRenderer& ChangeColor(Platform::SpriteRenderer& renderer, Channel r = {}, Channel g = {},
                                                 Channel b = {}, Channel a = {}) {
        renderer.color = WithChannels(renderer.color, r, g, b, a);
        return renderer;
    }
};

struct TextLabelExtension {
    static Platform::TextLabel& ChangeColor(Platform::TextLabel& label, Channel r = {}, Channel g = {}, Channel b = {},
                                            Channel a = {}) {
        label.color = WithChannels(label.color, r, g, b, a);
        return label;
    }
    static Platform::TextLabel& ChangeColor(Platform::TextLabel& label, const Platform::Color& color) {
        label.color = color;
        return label;
    }
};

}  // namespace Quillon::Common::Scripts::Extension
