// The minimap shows shown markers within range as dots around the followed transform.

#include <gtest/gtest.h>

#include "platform/packages/minimap/MinimapController.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

TEST(MinimapTest, DotsFollowMarkersAroundTheTarget) {
    testing_support::TestWorld tw;
    SceneObject* canvas = tw.make("Canvas");
    canvas->addComponent<ui::Canvas>();
    canvas->addComponent<ui::RectTransform>();
    SceneObject* mapObject = tw.make("Map", canvas);
    // A width of 200 puts the map's edge 100 units from its centre, which with a range of 50 makes
    // 2 units per metre.
    mapObject->addComponent<ui::RectTransform>()->sizeDelta = {200, 200};
    auto* map = mapObject->addComponent<minimap::MinimapController>();
    map->range = 50;
    map->rotateWithTarget = false;

    SceneObject* player = tw.make("Player");
    map->setTarget(player->transform());
    SceneObject* near = tw.make("Near");
    near->transform().setPosition({10, 0, 25});
    auto* nearMarker = near->addComponent<minimap::MinimapMarker>();
    SceneObject* far = tw.make("Far");
    // Well beyond the range of 50, so this marker gets no dot at all, not even one held at the
    // edge.
    far->transform().setPosition({300, 0, 0});
    far->addComponent<minimap::MinimapMarker>();

    tw.step(1);
    ASSERT_EQ(map->shownDots(), 1);
    auto* dot = mapObject->transform().child(0)->object().getComponent<ui::RectTransform>();
    // World x becomes the map's x and world z its y, so (10, 0, 25) lands at (20, 50).
    EXPECT_FLOAT_EQ(dot->anchoredPosition.x, 20.f);  // 100 canvas units per 50 m
    EXPECT_FLOAT_EQ(dot->anchoredPosition.y, 50.f);

    // Hiding switches the dot's object off but does not destroy it, so the pointer taken above
    // stays usable and the same dot serves again below.
    nearMarker->hide();
    tw.step(1);
    EXPECT_EQ(map->shownDots(), 0);
    EXPECT_FALSE(dot->object().activeSelf());

    // Turned with the target: a marker ahead of a player facing +X is straight up on the map.
    map->rotateWithTarget = true;
    nearMarker->show();
    near->transform().setPosition({30, 0, 0});
    // A yaw of 90 degrees turns the player's forward from +Z to +X. The marker 30 m along +X is
    // then straight ahead, at 30 × 2 = 60 units up.
    player->transform().setEulerAngles({0, 90, 0});
    tw.step(1);
    ASSERT_EQ(map->shownDots(), 1);
    EXPECT_NEAR(dot->anchoredPosition.x, 0.f, 1e-3f);
    EXPECT_NEAR(dot->anchoredPosition.y, 60.f, 1e-3f);
}

}  // namespace
