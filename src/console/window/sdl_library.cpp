/*
 * Load opens SDL2 at run time, looks up by name the functions the window uses and stores their
 * pointers in one shared table, which callers reach through Fn.
 */
#include "console/window/sdl_library.h"

#include <dlfcn.h>

namespace tks::sdl {

namespace {
Functions functions;
bool loaded = false;
}  // namespace

bool Load(std::string& error) {
  if (loaded) return true;
  void* h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    error = std::string("cannot open a window: SDL2 is not installed (") + dlerror() + ")";
    return false;
  }
  // Filled locally and copied only when complete, so a failed Load leaves the shared table as it
  // was.
  Functions f;
  bool all = true;
#define TKS_SDL_RESOLVE(name)                                          \
  f.name = reinterpret_cast<decltype(f.name)>(dlsym(h, "SDL_" #name)); \
  all = all && f.name != nullptr;
  TKS_SDL_FUNCTIONS(TKS_SDL_RESOLVE)
  TKS_SDL_RESOLVE(GetWindowWMInfo)
#undef TKS_SDL_RESOLVE
  if (!all) {
    dlclose(h);
    error = "cannot open a window: the SDL2 library lacks a function it needs";
    return false;
  }
  functions = f;
  loaded = true;
  return true;
}

const Functions& Fn() {
  return functions;
}

}  // namespace tks::sdl
