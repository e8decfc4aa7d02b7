/*
 * Decides once, when the window opens, whether frames go through SDL's GPU renderer or are drawn
 * by the CPU into the window's own surface, then sends each later call to the one chosen. In
 * automatic choice the decision rests on the OpenGL renderer's name, which a short-lived child
 * process looks up and prints to a pipe. A GPU renderer that cannot be created falls back to the
 * software path. After that, a frame is a drawScene followed by a present, and outputSize has to
 * come between a resize and the next draw.
 */
#include "desktop/window_output.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "sdl/sdl_handles.h"

namespace desktop {
namespace {

// OpenGL renderers that rasterise on the CPU, as they name themselves (lower case).
constexpr std::string_view kSoftwareOpenGl[] = {"llvmpipe", "softpipe", "swiftshader", "swrast"};

// Bands the window's frame is drawn in at once (one thread each).
constexpr int kWindowBands = 2;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char holds for bytes above 127 where char is signed.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// openGlRendererName, asked of a child process: loading a software OpenGL (LLVM and all) would
// otherwise stay in this process's memory for good, some 60 MB that the game never uses.
std::string probedOpenGlRenderer() {
  int pipeEnds[2];
  // With no pipe, or later no child, the question is asked in this process: it costs the memory
  // but still gets an answer.
  if (pipe(pipeEnds) != 0) {
    return openGlRendererName();
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // This path names the running executable itself, so the child is the same program started with
  // another option, wherever it is installed.
  std::string program = "/proc/self/exe";
  std::string option = "--opengl-renderer";
  char* argv[] = {program.data(), option.data(), nullptr};  // posix_spawn's signature, not mutated
  pid_t child = 0;
  const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go before the reading starts: while it is open, read
  // never reports the end of the data and the loop below would hang.
  close(pipeEnds[1]);
  std::string name;
  if (error == 0) {
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
      name.append(buffer, static_cast<std::size_t>(got));
    }
    // Reaped only after the pipe is drained, since a child blocked on a full pipe would never
    // exit. Its status is not looked at: a child that printed nothing gives an empty name, which
    // counts as no OpenGL.
    int status = 0;
    waitpid(child, &status, 0);
  }
  close(pipeEnds[0]);
  if (error != 0) {
    return openGlRendererName();
  }
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
    name.pop_back();
  }
  return name;
}

}  // namespace

std::string openGlRendererName() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return "";
  }
  // Declared before the window so that it is destroyed after it, on the early returns too. SDL
  // counts subsystem starts, so this quit leaves video running for a caller that started it
  // earlier.
  struct VideoHeld {
    ~VideoHeld() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  } held;
  // A hidden window of its own, so that the game's window takes no OpenGL flag.
  const sdl::WindowHandle probe{
      SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)};
  if (!probe) {
    return "";
  }
  SDL_GLContext context = SDL_GL_CreateContext(probe.get());
  if (!context) {
    return "";
  }
  std::string name;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  if (const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
    // Needs the context created above, which SDL has made current. The text belongs to OpenGL, so
    // it is copied before the context is deleted.
    if (const unsigned char* text = getString(kGlRenderer)) {
      name = reinterpret_cast<const char*>(text);
    }
  }
  SDL_GL_DeleteContext(context);
  return name;
}

// "llvmpipe (LLVM 15.0.6, 256 bits)" contains "llvmpipe" once lowered, so the result is true. A
// name that matches no entry counts as a GPU.
bool prefersSoftware(std::string_view openGlRenderer, std::string& reason) {
  if (openGlRenderer.empty()) {
    reason = "SDL finds no OpenGL here";
    return true;
  }
  const std::string lower = lowerCase(openGlRenderer);
  for (const std::string_view rasteriser : kSoftwareOpenGl) {
    if (lower.find(rasteriser) != std::string::npos) {
      reason = "the OpenGL behind SDL is " + std::string(openGlRenderer) +
               ", which draws on the CPU; drawing in software and only showing the frame is faster";
      return true;
    }
  }
  reason = "the OpenGL behind SDL is " + std::string(openGlRenderer) + ", a GPU";
  return false;
}

std::unique_ptr<WindowOutput> WindowOutput::open(SDL_Window* window, RendererChoice choice) {
  std::string reason;
  bool software = choice == RendererChoice::Software;
  if (choice == RendererChoice::Software) {
    reason = "asked for with --renderer software";
  } else if (choice == RendererChoice::Gpu) {
    reason = "asked for with --renderer gpu";
  } else {
    // Only the automatic choice pays for the probe.
    software = prefersSoftware(probedOpenGlRenderer(), reason);
  }
  if (!software) {
    if (sdl::RendererHandle renderer{
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)}) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer.get(), &info);
      engine::log(engine::LogLevel::Info, "window",
                  std::string("renderer: gpu (SDL's ") + (info.name ? info.name : "?") +
                      "): " + reason + " (--renderer gpu|software|auto)");
      return std::make_unique<WindowOutput>(
          window, std::make_unique<sdl::SdlRenderer>(std::move(renderer)));
    }
    // Reached even when the GPU was asked for explicitly; the new reason replaces the old one, so
    // the log tells why software was used.
    reason = std::string("SDL has no GPU renderer here (") + SDL_GetError() + ")";
  }
  // The window's own pixels, which X11 shows straight from shared memory; without the hint SDL
  // would put them behind an OpenGL texture, the very copy this avoids.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Comes after the hint, which SDL reads when it first sets up the window's surface. The surface
  // belongs to the window and is not freed here.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) {
    engine::log(engine::LogLevel::Error, "window",
                std::string("cannot draw into the window: ") + SDL_GetError());
    return nullptr;
  }
  engine::log(engine::LogLevel::Info, "window",
              "renderer: software (pixman, " + std::to_string(kWindowBands) + " bands): " + reason +
                  " (--renderer gpu|software|auto)");
  return std::make_unique<WindowOutput>(
      window, std::make_unique<sdl::SurfaceCanvas>(surface, kWindowBands));
}

// Each constructor fills one of the two pointers and leaves the other null; the methods below
// choose their path by testing gpu_.
WindowOutput::WindowOutput(SDL_Window* window, std::unique_ptr<sdl::SdlRenderer> gpu)
    : window_(window), gpu_(std::move(gpu)) {}

WindowOutput::WindowOutput(SDL_Window* window, std::unique_ptr<sdl::SurfaceCanvas> software)
    : window_(window), software_(std::move(software)) {}

void WindowOutput::drawScene(const engine::View& view) {
  if (gpu_) {
    gpu_->drawScene(view);
  } else {
    software_->drawScene(view);
  }
}

void WindowOutput::present() {
  if (gpu_) {
    SDL_RenderPresent(gpu_->get());
  } else {
    SDL_UpdateWindowSurface(window_);
  }
}

bool WindowOutput::saveScreenshot(const std::string& path) const {
  return gpu_ ? gpu_->saveScreenshot(path) : software_->saveScreenshot(path);
}

// More than a query: in software it also points the canvas at the current surface, so skipping it
// after a resize would leave drawing aimed at the old one.
SDL_Point WindowOutput::outputSize() {
  if (gpu_) {
    return gpu_->outputSize();
  }
  // A resized window has a new surface; the old one is gone.
  software_->setSurface(SDL_GetWindowSurface(window_));
  return software_->outputSize();
}

}  // namespace desktop
