#pragma once

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"

namespace engine::render {

/// Base of the components the renderer draws (mesh renderers, particle emitters). Its enabled flag
/// shows and hides it; game code hides an object's visuals by disabling every Drawable under it.
class Drawable : public Component {
public:
    /// The box around what is drawn, in world units (headless too).
    virtual Bounds worldBounds() const = 0;
};

}  // namespace engine::render
