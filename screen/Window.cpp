#include "screen/Window.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "screen/Display.h"

namespace {

SDL_Window* TheWindow = nullptr;
SDL_Surface* Frame = nullptr; // 640x480, 32 bits per pixel
int Scale = 1;

// Largest integer factor that leaves room for the desktop's panels and window frame.
int ChooseScale()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    int byWidth = (mode.w - 40) / ScreenWidth;
    int byHeight = (mode.h - 80) / ScreenHeight;
    int s = byWidth < byHeight ? byWidth : byHeight;
    return s < 1 ? 1 : s;
}

void SaveNumberedScreenshot()
{
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "arena-%04d.png", n);
        if (std::filesystem::exists(name)) continue;
        if (!SaveScreenshot(name)) std::fprintf(stderr, "arena: cannot write %s\n", name);
        return;
    }
}

} // namespace

bool OpenWindow(std::string& reason)
{
    // SDL would otherwise turn SIGINT and SIGTERM into a quit event that nobody reads
    // while the program is busy; the platform layer handles them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Software blits straight to the window surface: a present costs ~0.1 ms instead of
    // ~1.7 ms through a software GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // No display to talk to: do not let SDL look for one (it complains on the way).
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        reason = "DISPLAY is not set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // Without a display SDL quietly picks a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
        reason = "no display reachable, video driver \"" + name + "\"";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    Scale = ChooseScale();
    TheWindow = SDL_CreateWindow("arena", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 ScreenWidth * Scale, ScreenHeight * Scale, 0);
    Frame = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!TheWindow || !Frame) {
        reason = SDL_GetError();
        CloseWindow();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void CloseWindow()
{
    if (Frame) SDL_FreeSurface(Frame);
    Frame = nullptr;
    if (TheWindow) SDL_DestroyWindow(TheWindow);
    TheWindow = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void PresentWindow(const std::uint8_t* bytes, const std::uint32_t* rgb)
{
    if (!TheWindow) return;
    SDL_Surface* target = SDL_GetWindowSurface(TheWindow);
    if (!target) return;
    // The largest integer factor that fits the window as it is now, centred.
    int s = target->w / ScreenWidth < target->h / ScreenHeight ? target->w / ScreenWidth : target->h / ScreenHeight;
    if (s < 1) s = 1;
    const int left = (target->w - ScreenWidth * s) / 2, top = (target->h - ScreenHeight * s) / 2;
    if (target->format->BytesPerPixel == 4) {
        // Straight into the window: each screen row converted and widened once, then
        // copied to the s window rows it covers.
        std::uint32_t mapped[256];
        for (int i = 0; i < 256; ++i)
            mapped[i] = SDL_MapRGB(target->format, Uint8(rgb[i] >> 16), Uint8(rgb[i] >> 8), Uint8(rgb[i]));
        SDL_LockSurface(target);
        auto* base = static_cast<std::uint8_t*>(target->pixels);
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + std::size_t(top + y * s) * target->pitch) + left;
            const std::uint8_t* src = bytes + y * ScreenWidth;
            if (s == 1) {
                for (int x = 0; x < ScreenWidth; ++x) row[x] = mapped[src[x]];
            } else {
                for (int x = 0; x < ScreenWidth; ++x) {
                    std::uint32_t c = mapped[src[x]];
                    for (int k = 0; k < s; ++k) row[x * s + k] = c;
                }
                for (int k = 1; k < s; ++k)
                    std::memcpy(reinterpret_cast<std::uint8_t*>(row) + std::size_t(k) * target->pitch, row,
                                std::size_t(ScreenWidth) * s * 4);
            }
        }
        SDL_UnlockSurface(target);
    } else {
        SDL_LockSurface(Frame);
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(Frame->pixels) + y * Frame->pitch);
            const std::uint8_t* src = bytes + y * ScreenWidth;
            for (int x = 0; x < ScreenWidth; ++x) row[x] = rgb[src[x]];
        }
        SDL_UnlockSurface(Frame);
        SDL_Rect dst{left, top, ScreenWidth * s, ScreenHeight * s};
        SDL_BlitScaled(Frame, nullptr, target, &dst);
    }
    SDL_UpdateWindowSurface(TheWindow);
}

void PumpWindow(int waitMs, bool stopAtKey, const std::function<void(char)>& onKey)
{
    if (!TheWindow) return;
    Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(waitMs < 0 ? 0 : waitMs);
    bool gotKey = false;
    for (;;) {
        SDL_Event e;
        int remaining = static_cast<int>(deadline - SDL_GetTicks());
        bool waiting = remaining > 0 && !(stopAtKey && gotKey);
        bool have = waiting ? SDL_WaitEventTimeout(&e, remaining) : SDL_PollEvent(&e);
        if (!have) {
            if (waiting) continue;
            return;
        }
        switch (e.type) {
        case SDL_QUIT:
            std::exit(0);
        case SDL_TEXTINPUT:
            for (const char* p = e.text.text; *p; ++p)
                if (static_cast<unsigned char>(*p) < 128) { onKey(*p); gotKey = true; }
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            if (ctrl && k == SDLK_c) std::raise(SIGINT);
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) { onKey(13); gotKey = true; }
            else if (k == SDLK_ESCAPE) { onKey(27); gotKey = true; }
            else if (k == SDLK_BACKSPACE) { onKey(8); gotKey = true; }
            else if (k == SDLK_F12 && e.key.repeat == 0) SaveNumberedScreenshot();
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                PresentScreen();
            break;
        default:
            break;
        }
    }
}
