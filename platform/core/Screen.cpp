/*
 * Holds the screen size and full-screen flag in process-wide variables.
 */
#include "platform/core/Screen.h"

namespace engine {
namespace {
int g_width = 1280;
int g_height = 720;
bool g_fullscreen = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::setSize(int width, int height) {
    // Zero or negative sizes become 1, so width / height stays defined.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

bool Screen::fullscreen() { return g_fullscreen; }
void Screen::setFullscreen(bool on) { g_fullscreen = on; }

}  // namespace engine
