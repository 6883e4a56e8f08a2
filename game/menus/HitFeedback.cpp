/*
 * Turns landed damage into short-lived HUD signals. The damage event only records targets,
 * positions and deadlines on the world clock, apart from the body flash, which it starts at once.
 * The late update then compares those deadlines with the current time each frame and shows,
 * places, fades or hides the widgets. A flash overwrites renderer colours, so each start must be
 * matched by an end that puts the saved colours back, on expiry or when the HUD is disabled.
 */
#include "game/menus/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/packages/character/Health.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

using engine::character::Health;

void HitFeedback::describe(engine::Describe<HitFeedback>& d) {
    d.field("hitMarker", &HitFeedback::hitMarker)
        .field("enemyBar", &HitFeedback::enemyBar)
        .field("enemyBarFill", &HitFeedback::enemyBarFill)
        .field("damageEdges", &HitFeedback::damageEdges)
        .field("damageHint", &HitFeedback::damageHint)
        .field("markerSeconds", &HitFeedback::markerSeconds)
        .field("flashSeconds", &HitFeedback::flashSeconds)
        .field("barSeconds", &HitFeedback::barSeconds)
        .field("edgeSeconds", &HitFeedback::edgeSeconds)
        .field("barHeight", &HitFeedback::barHeight)
        .field("flashTint", &HitFeedback::flashTint);
}

void HitFeedback::onEnable() {
    // The flag keeps one subscription however often this runs, and tells the destructor whether
    // one is still open.
    if (!m_subscribed) {
        Health::damageLanded.subscribe(this, &HitFeedback::onDamage);
        m_subscribed = true;
    }
}

// A world that ends removes its objects without disabling them: the class-wide event outlives the
// world, and a later world's damage would call into this freed HUD.
HitFeedback::~HitFeedback() {
    if (m_subscribed) Health::damageLanded.unsubscribe(this, &HitFeedback::onDamage);
}

void HitFeedback::onDisable() {
    if (m_subscribed) {
        Health::damageLanded.unsubscribe(this, &HitFeedback::onDamage);
        m_subscribed = false;
    }
    // The saved tints are the only record of the bodies' own colours, so they go back before the
    // HUD stops working.
    for (Flash& f : m_flashes) endFlash(f);
    // -1 is the idle value the deadlines also start with, so an old hit does not show again after
    // the next enable.
    m_markerUntil = m_barUntil = m_edgeUntil = -1.0;
    m_fought.reset();
    for (engine::ui::RectTransform* w : {hitMarker.get(), enemyBar.get(), damageHint.get()}) {
        if (w) w->object().setActive(false);
    }
    showEdges(0.f);
}

void HitFeedback::onDamage(Health& hurt) {
    // The class-wide event reaches every world's HUD; only this world's hits are ours.
    if (&hurt.world() != &world()) return;
    engine::SceneObject& body = hurt.object();
    const double now = time().time;
    if (body.compareTag("Enemy")) {
        m_markedBody = engine::Ref<engine::SceneObject>(&body);
        m_markerUntil = now + markerSeconds;
        startFlash(body, now);
        // A killing blow still gets its marker and flash, but it neither claims the bar nor
        // extends its time.
        if (!hurt.isDead()) {
            m_fought = engine::Ref<engine::SceneObject>(&body);
            m_barUntil = now + barSeconds;
        }
    } else if (body.compareTag("Player") && body.activeInHierarchy()) {
        m_edgeUntil = now + edgeSeconds;
        m_hurtAt = body.transform().position();
        // Without a known origin the player's own position stands in, so the origin of an earlier
        // hit is not reused.
        m_hurtFrom = hurt.hasHitFrom ? hurt.lastHitFrom : m_hurtAt;
    }
}

// Looks through the slots for this body before using a free one. A second slot for the same body
// would save the already brightened colours as the originals and leave it bright for good.
void HitFeedback::startFlash(engine::SceneObject& body, double now) {
    Flash* slot = nullptr;
    for (Flash& f : m_flashes) {
        if (f.body.get() == &body) {
            f.until = now + flashSeconds;  // already bright: only longer
            return;
        }
        if (!slot && !f.body) slot = &f;
    }
    if (!slot) return;  // more bodies flashing at once than slots: this one stays plain
    slot->body = engine::Ref<engine::SceneObject>(&body);
    slot->until = now + flashSeconds;
    slot->count = 0;
    // Every renderer of the body, depth first, without a list: the parts of a robot or a vehicle.
    auto visit = [&](auto&& self, engine::SceneObject& o) -> void {
        // Renderers past the kMaxParts limit keep their colour; nothing is saved for them, so
        // nothing has to be restored.
        if (slot->count == kMaxParts) return;
        if (auto* r = o.getComponent<engine::render::MeshRenderer>()) {
            slot->parts[slot->count] = engine::Ref<engine::render::MeshRenderer>(r);
            // Saved before the change, so that endFlash can restore the exact colour. A channel of
            // 0.3 goes to 0.66 with the default tint of 2.2 and comes back as 0.3.
            slot->tints[slot->count] = r->color();
            r->setColor(r->color() * flashTint);
            ++slot->count;
        }
        for (engine::Transform* c : o.transform().children()) self(self, c->object());
    };
    // The lambda has no name inside its own body, so it is handed to itself to recurse.
    visit(visit, body);
}

// Puts each saved colour back on renderers that still exist, then empties the slot. Clearing
// `body` is what makes the slot free for startFlash.
void HitFeedback::endFlash(Flash& f) {
    for (std::size_t i = 0; i < f.count; ++i) {
        if (f.parts[i]) f.parts[i]->setColor(f.tints[i]);
        f.parts[i].reset();
    }
    f.count = 0;
    f.body.reset();
}

bool HitFeedback::markerShown() const { return hitMarker && hitMarker->object().activeSelf(); }

bool HitFeedback::edgesShown() const {
    return std::any_of(damageEdges.begin(), damageEdges.end(),
                       [](const engine::Ref<engine::ui::Image>& e) { return e && e->color.a > 0.f; });
}

// `inView` is the real result: it is false without a main camera or for a point behind it, and the
// widget then keeps its old position, so the caller must hide it. A point in front but off to the
// side still counts as in view.
void HitFeedback::place(engine::ui::RectTransform& widget, const engine::Vec3& at, bool& inView) const {
    const engine::render::Camera* cam = engine::render::Camera::main();
    inView = false;
    if (!cam) return;
    const engine::Vec3 screen = cam->worldToScreen(at);
    if (screen.z <= 0.f) return;  // behind the camera
    inView = true;
    widget.setScreenPosition({screen.x, screen.y});
}

void HitFeedback::showEdges(float alpha) {
    for (const engine::Ref<engine::ui::Image>& e : damageEdges) {
        if (e) e->color.a = alpha;
    }
}

void HitFeedback::placeHint() {
    if (!damageHint) return;
    const engine::render::Camera* cam = engine::render::Camera::main();
    if (!cam) return;
    // The blow's direction from the player on the ground, turned as the camera looks: ahead is the top
    // edge, behind the bottom.
    const engine::Transform& ct = cam->transform();
    const engine::Vec3 to = m_hurtFrom - m_hurtAt;
    // The camera's height component is dropped, so looking up or down does not bend the direction.
    const engine::Vec3 f = engine::normalizedOrZero(engine::Vec3(ct.forward().x, 0.f, ct.forward().z));
    // The forward vector turned a quarter to the right: looking along +z, (0, 0, 1) gives (1, 0,
    // 0).
    const engine::Vec3 r{f.z, 0.f, -f.x};
    // Zero is straight ahead and positive angles turn right. With the camera along +z and a blow
    // from (3, 0, 0), atan2(3, 0) is 90 degrees, so `dir` is (1, 0).
    const float angle = std::atan2(to.x * r.x + to.z * r.z, to.x * f.x + to.z * f.z);
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vec2 centre{w * 0.5f, h * 0.5f};
    // Out to the screen's edge along that direction, a margin inside it.
    const engine::Vec2 dir{std::sin(angle), std::cos(angle)};
    // The nearer of the two edges limits the reach. On 1920 x 1080 at 45 degrees the sides allow
    // about 1301 and the top about 707, so the hint lands 500 right and 500 up from the centre. A
    // component near zero would blow up the division, so it yields a huge value that loses the
    // min.
    const float reach = std::min(std::abs(dir.x) > 1e-3f ? (w * 0.5f - 40.f) / std::abs(dir.x) : 1e9f,
                                 std::abs(dir.y) > 1e-3f ? (h * 0.5f - 40.f) / std::abs(dir.y) : 1e9f);
    damageHint->setScreenPosition(centre + dir * reach);
}

void HitFeedback::onLateUpdate() {
    const double now = time().time;
    for (Flash& f : m_flashes) {
        // A body switched off in mid-flash is restored early, so it does not come back still
        // bright.
        const bool expired = f.body && (now >= f.until || !f.body->activeInHierarchy());
        // The second case is a body that no longer exists while its slot still holds parts.
        if (expired || (!f.body && f.count)) endFlash(f);
    }

    if (hitMarker) {
        bool inView = false;
        if (now < m_markerUntil && m_markedBody)
            place(*hitMarker, m_markedBody->transform().position() + engine::Vec3(0.f, 1.2f, 0.f), inView);
        hitMarker->object().setActive(inView);
    }

    if (enemyBar) {
        // Looked up again each frame, so no pointer to the health is kept between frames.
        const Health* h = m_fought ? engine::character::findHealth(*m_fought) : nullptr;
        bool inView = false;
        // Dead, timed out or inactive ends the fight and clears `m_fought`. Being out of view only
        // hides the bar, which returns if the enemy comes back into view in time.
        if (h && !h->isDead() && now < m_barUntil && m_fought->activeInHierarchy()) {
            place(*enemyBar, m_fought->transform().position() + engine::Vec3(0.f, barHeight, 0.f), inView);
            // A maximum of zero would divide by zero, so the bar shows empty; 30 of 120 fills a
            // quarter.
            if (enemyBarFill) enemyBarFill->setFillAmount(h->maxHealth > 0.f ? h->currentHealth / h->maxHealth : 0.f);
        } else {
            m_fought.reset();
        }
        enemyBar->object().setActive(inView);
    }

    const float left = static_cast<float>(m_edgeUntil - now);
    const bool hurt = left > 0.f && edgeSeconds > 0.f;
    // Fades in a straight line from 0.55 to nothing: with the default half second, 0.25 s left
    // gives 0.275. `hurt` already rules out a zero `edgeSeconds`.
    showEdges(hurt ? 0.55f * left / edgeSeconds : 0.f);
    if (damageHint) {
        damageHint->object().setActive(hurt);
        // Placed anew each frame, so the hint moves round the edge as the camera turns.
        if (hurt) placeHint();
    }
}

}  // namespace game
