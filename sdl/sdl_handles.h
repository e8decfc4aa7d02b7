// Owning handles for SDL objects: each one is freed by its own SDL function when the handle goes.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

namespace sdl {

template <auto Free>
struct SdlDeleter {
  template <typename T>
  void operator()(T* object) const {
    Free(object);
  }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_FreeSurface>>;
using MusicHandle = std::unique_ptr<Mix_Music, SdlDeleter<Mix_FreeMusic>>;
using ChunkHandle = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_FreeChunk>>;
using GameControllerHandle =
    std::unique_ptr<SDL_GameController, SdlDeleter<SDL_GameControllerClose>>;

}  // namespace sdl
