#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
struct SceneLoadOperation;
template <class T>
class Describe;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

/// The loading screen: loads `sceneName` in the background with its activation held back while a bar
/// fills at `fillSpeed` per second of game time, and lets the scene in once the bar is full. With the
/// default speed the screen shows for about 10 s however quickly the scene loads.
class Loading : public engine::Component {
public:
    std::shared_ptr<engine::SceneLoadOperation> async;
    std::string sceneName = "MainScene";
    engine::Ref<engine::ui::Image> imgLoadingFill;
    float fillSpeed = 0.1f;

    static void describe(engine::Describe<Loading>& d);

    void onFirstFrame() override;
    void onUpdate() override;
    engine::Routine StartLoading();

    /// The bar's fill, 0..1 (kept here too, so the screen works without a bar image).
    float fill() const { return m_fill; }

private:
    float m_fill = 0.f;
};

}  // namespace game
