#pragma once

#include <array>

namespace game {

/// One action the player can rebind: its input binding name (a virtual key, or "<Axis>.negative" /
/// "<Axis>.positive") and the localisation term of its name.
struct ControlAction {
    const char* binding;
    const char* term;
};

/// The game's actions in the order the settings and help panels list them.
inline constexpr std::array<ControlAction, 19> kControlActions{{
    {"Vertical.positive", "ctl_forward"},
    {"Vertical.negative", "ctl_back"},
    {"Horizontal.negative", "ctl_left"},
    {"Horizontal.positive", "ctl_right"},
    {"Fire1", "ctl_punch"},
    {"Fire2", "ctl_kick"},
    {"Jump", "ctl_jump"},
    {"Run", "ctl_run"},
    {"K", "ctl_rocket"},
    {"M", "ctl_missile"},
    {"B", "ctl_beam"},
    {"H", "ctl_guns"},
    {"L", "ctl_jet_boost"},
    {"U", "ctl_climb"},
    {"I", "ctl_descend"},
    {"Pause", "ctl_pause"},
    {"SwitchRobot", "ctl_switch_robot"},
    {"SwitchCar", "ctl_switch_car"},
    {"SwitchJet", "ctl_switch_jet"},
}};

}  // namespace game
