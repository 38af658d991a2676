// Turns a texture (a room icon downloaded as one) into a sprite that shows all of it.
#pragma once

#include <memory>

#include "platform/scene2d/sprite.h"

namespace Quillon::Common::Scripts::Extension {

struct TextureExtension {
    // The rectangle from 0, 0 with the texture's pixel size, the pivot at the centre and the
    // default pixel density.
    static std::shared_ptr<const Platform::Sprite> ToSprite(std::shared_ptr<const Platform::Texture> self) {
        return Platform::MakeSprite(std::move(self));
    }
};

}  // namespace Quillon::Common::Scripts::Extension
