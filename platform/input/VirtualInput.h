#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine::input {

/// Holds virtual keys and sets virtual axes on request, as a player's fingers would: the handle a
/// play-test script uses to drive a scene ("holdKey" "L", later "releaseKey" "L"). Its object being
/// deactivated or removed lets go of everything it held.
class VirtualInput : public Component {
public:
    static void describe(Describe<VirtualInput>& d);

    void holdKey(const std::string& key);
    void releaseKey(const std::string& key);
    /// Sets the "Horizontal" / "Vertical" axis contribution, -1..1.
    void setHorizontal(float value);
    void setVertical(float value);
    void releaseAll();

    void onCreate() override;
    void onDisable() override;

private:
    std::string m_source;
};

}  // namespace engine::input
