/*
 * Tells the registry which names stand for the UI enum values, components and theme record. Each
 * enum is given as name and number pairs, while components and the record are given as a type and
 * its name.
 */
#include "platform/ui/register.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTheme.h"

namespace engine::ui {

void registerUi() {
    Registry& r = registry();
    r.enumeration<ImageType>("ImageType", {{"Simple", 0}, {"Filled", 1}});
    r.enumeration<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    // The numbers run row by row, three columns to a row: MiddleRight is row 1, column 2, so 1 * 3
    // + 2 = 5.
    r.enumeration<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                             {"UpperCenter", 1},
                                             {"UpperRight", 2},
                                             {"MiddleLeft", 3},
                                             {"MiddleCenter", 4},
                                             {"MiddleRight", 5},
                                             {"LowerLeft", 6},
                                             {"LowerCenter", 7},
                                             {"LowerRight", 8}});
    r.enumeration<SliderDirection>("SliderDirection",
                                   {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    r.component<Canvas>("Canvas");
    r.component<RectTransform>("RectTransform");
    r.component<Image>("Image");
    r.component<Text>("Text");
    r.component<Button>("Button");
    r.component<Slider>("Slider");
    r.component<GridLayout>("GridLayout");
    // A record, not a component: the theme is plain data that no scene object carries, and
    // UiTheme::describe names its fields.
    r.record<UiTheme>("UiTheme");
}

}  // namespace engine::ui
