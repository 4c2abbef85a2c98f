/*
 * Asks SDL for the window's X11 display and gives the descriptor of its connection, or -1.
 */
#include "console/window/x11_connection.h"

#include <SDL2/SDL_syswm.h>

#include "console/window/sdl_library.h"

namespace tks {

int X11ConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL refuses the query unless the caller's version is filled in first.
  SDL_VERSION(&info.version);
  if (sdl::Fn().GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

}  // namespace tks
