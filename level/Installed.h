#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

/// The one current implementation of an interface the level owns and a component of another
/// subsystem provides (the menus, the level selection). The component installs itself while it lives;
/// its removal ends the installation by liveness even when it never uninstalls, and `reset` ends it
/// when its world ends.
template <class Interface>
class Installed {
public:
    /// The installed implementation, or null while there is none (a run without it, a test world).
    static Interface* current() { return s_owner ? s_current : nullptr; }
    static void install(engine::Component& owner, Interface& implementation) {
        s_owner = engine::Ref<engine::Component>(&owner);
        s_current = &implementation;
    }
    static void uninstall(const Interface& implementation) {
        if (s_current == &implementation) reset();
    }
    static void reset() {
        s_owner = nullptr;
        s_current = nullptr;
    }

protected:
    ~Installed() = default;

private:
    static inline engine::Ref<engine::Component> s_owner;
    static inline Interface* s_current = nullptr;
};

}  // namespace game
