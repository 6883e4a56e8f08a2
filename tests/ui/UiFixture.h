#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/packages/touch/register.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/register.h"
#include "support/TestWorld.h"

namespace ui_test {

/// A headless world with the input and UI services, on a screen of the given size.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::ui::registerUi();
        engine::touch::registerTouch();
        engine::Screen::setSize(1280, 720);
        input = &tw->addService(std::make_unique<engine::input::Input>());
        ui = &tw->addService(std::make_unique<engine::ui::UiSystem>(tw.world()));
    }
    ~UiFixture() override { engine::Screen::setSize(1280, 720); }

    engine::ui::Canvas* makeCanvas(const std::string& name, int sortOrder = 0) {
        engine::SceneObject* o = tw.make(name);
        auto* c = o->addComponent<engine::ui::Canvas>();
        c->sortOrder = sortOrder;
        return c;
    }

    /// A UI object with a RectTransform; `parent` is a canvas's or another widget's object.
    engine::ui::RectTransform* makeRect(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchorMin,
                                        engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                                        engine::Vec2 size) {
        engine::SceneObject* o = tw.make(name, parent);
        auto* rt = o->addComponent<engine::ui::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }

    /// A centred, fixed-size widget with an Image (so it catches pointers) and a component T.
    template <class T>
    T* makeWidget(const std::string& name, engine::SceneObject* parent, engine::Vec2 position, engine::Vec2 size) {
        engine::ui::RectTransform* rt =
            makeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        rt->object().addComponent<engine::ui::Image>();
        return rt->object().addComponent<T>();
    }

    /// The screen point at the centre of the 1280 x 720 canvas plus an offset in canvas units.
    static engine::Vec2 centre(engine::Vec2 offset = {0.f, 0.f}) { return engine::Vec2{640.f, 360.f} + offset; }

    testing_support::TestWorld tw;
    engine::input::Input* input = nullptr;
    engine::ui::UiSystem* ui = nullptr;
};

}  // namespace ui_test
