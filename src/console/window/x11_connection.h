#pragma once
// The descriptor of the X server connection behind an SDL window, so the window's wait can
// watch it beside the signal pipe. Kept apart: the X headers define words (None, Status, Bool)
// that would clash with ours.

struct SDL_Window;

namespace tks {

// -1 when the window is not an X11 window.
int X11ConnectionFd(SDL_Window* window);

}  // namespace tks
