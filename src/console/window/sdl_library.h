#pragma once
// SDL is opened when a window is asked for, not linked: Debian's library brings some thirty
// others with it (sound servers, X11, Wayland, DRM), and a program that mostly runs in a
// terminal would load them at every start.

#include <SDL2/SDL.h>

#include <string>

namespace tks::sdl {

// The SDL functions the window uses, called as sdl::Fn().Name(...).
#define TKS_SDL_FUNCTIONS(X)                                                                       \
  X(CloseAudioDevice)                                                                              \
  X(CreateWindow) X(DestroyWindow) X(EventState) X(FillRect) X(GetDisplayUsableBounds) X(GetError) \
      X(GetWindowSurface) X(HasEvents) X(HideWindow) X(Init) X(InitSubSystem) X(MapRGB)            \
          X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent) X(PumpEvents) X(Quit) X(SetHint)     \
              X(SetWindowFullscreen) X(SetWindowTitle) X(StopTextInput) X(UpdateWindowSurface)     \
                  X(UpdateWindowSurfaceRects) X(WaitEventTimeout) X(WasInit)

struct Functions {
#define TKS_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
  TKS_SDL_FUNCTIONS(TKS_SDL_POINTER)
#undef TKS_SDL_POINTER
  // Declared in SDL_syswm.h, which brings X11's macros along: only its user includes it.
  SDL_bool (*GetWindowWMInfo)(SDL_Window*, struct SDL_SysWMinfo*) = nullptr;
};

// Opens the library once; false, with the reason, where it is not installed.
bool Load(std::string& error);
// The functions, once Load has succeeded.
const Functions& Fn();

}  // namespace tks::sdl
