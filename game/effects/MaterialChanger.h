#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::render {
class MeshRenderer;
struct Material;
}  // namespace engine::render

namespace game {

/// On its first frame gives every renderer in `Rend` (by default every renderer on its object and its
/// active children) one material picked at random from `materials`.
class MaterialChanger : public engine::Component {
public:
    std::vector<engine::Ref<engine::render::MeshRenderer>> Rend;
    std::vector<std::shared_ptr<engine::render::Material>> materials;

    static void describe(engine::Describe<MaterialChanger>& d);
    void onFirstFrame() override;
};

}  // namespace game
