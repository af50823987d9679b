#include "screen/Window.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "screen/Display.h"
#include "screen/Frame.h"

namespace {

SDL_Window* TheWindow = nullptr;
// The screen as last presented, 640x480 at 32 bits per pixel, in the window's own format when
// that has 4 bytes per pixel (copied straight in), otherwise XRGB (blitted).
SDL_Surface* Frame = nullptr;
int Scale = 1;
// The window surface the frame was last shown on; a new one (after a resize) gets all of it.
SDL_Surface* Shown = nullptr;
int ShownWidth = 0, ShownHeight = 0;
std::function<void()> ScreenshotAction;
bool CursorKeys = false;
std::string Title = "arena";

// The cursor and page keys as the key codes of Display.h, 0 for any other key.
char CursorKey(SDL_Keycode k)
{
    switch (k) {
    case SDLK_UP: return static_cast<char>(KeyUp);
    case SDLK_DOWN: return static_cast<char>(KeyDown);
    case SDLK_LEFT: return static_cast<char>(KeyLeft);
    case SDLK_RIGHT: return static_cast<char>(KeyRight);
    case SDLK_PAGEUP: return static_cast<char>(KeyPageUp);
    case SDLK_PAGEDOWN: return static_cast<char>(KeyPageDown);
    case SDLK_HOME: return static_cast<char>(KeyHome);
    case SDLK_END: return static_cast<char>(KeyEnd);
    default: return 0;
    }
}

// Where the screen lands in the window: the largest integer factor that fits, centred, or,
// in a window smaller than the screen, shrunk to fit (Scale 0).
struct TPlacement {
    int Scale;
    SDL_Rect Area;
};

TPlacement Place(const SDL_Surface* target)
{
    const int w = target->w, h = target->h;
    const int s = std::min(w / ScreenWidth, h / ScreenHeight);
    if (s >= 1) return {s, {(w - ScreenWidth * s) / 2, (h - ScreenHeight * s) / 2, ScreenWidth * s, ScreenHeight * s}};
    int fitWidth = w, fitHeight = w * ScreenHeight / ScreenWidth;
    if (fitHeight > h) {
        fitHeight = h;
        fitWidth = h * ScreenWidth / ScreenHeight;
    }
    return {0, {(w - fitWidth) / 2, (h - fitHeight) / 2, fitWidth, fitHeight}};
}

bool Direct(const SDL_Surface* target)
{
    return target->format->BytesPerPixel == 4 && Frame->format->format == target->format->format;
}

// The frame surface in the format that suits the window.
bool PrepareFrame(const SDL_Surface* target)
{
    const Uint32 format = target->format->BytesPerPixel == 4 ? target->format->format : Uint32(SDL_PIXELFORMAT_XRGB8888);
    if (Frame && Frame->format->format == format) return true;
    if (Frame) SDL_FreeSurface(Frame);
    Frame = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, format);
    Shown = nullptr; // a new frame has to be shown whole
    return Frame != nullptr;
}

void Convert(const std::uint8_t* pixels, const std::uint32_t* mapped, const TPresentBand& band)
{
    for (int y = band.Top; y < band.Bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(Frame->pixels) + y * Frame->pitch);
        const std::uint8_t* src = pixels + y * ScreenWidth;
        for (int x = band.Left; x < band.Right; ++x) row[x] = mapped[src[x]];
    }
}

// One row of pixels, each repeated S times; a fixed factor lets the compiler vectorise it.
template <int S>
void Widen(std::uint32_t* out, const std::uint32_t* src, int width)
{
    for (int x = 0; x < width; ++x)
        for (int k = 0; k < S; ++k) out[x * S + k] = src[x];
}

// Copies a band of the frame into the window surface (locked) at the placement's integer
// factor and returns the window rectangle it covers.
SDL_Rect ShowBand(SDL_Surface* target, const TPlacement& place, const TPresentBand& band)
{
    const int s = place.Scale, width = band.Right - band.Left;
    SDL_Rect dst{place.Area.x + band.Left * s, place.Area.y + band.Top * s, width * s, (band.Bottom - band.Top) * s};
    if (!Direct(target)) {
        SDL_Rect src{band.Left, band.Top, width, band.Bottom - band.Top};
        SDL_UnlockSurface(target);
        SDL_BlitScaled(Frame, &src, target, &dst);
        SDL_LockSurface(target);
        return dst;
    }
    auto* base = static_cast<std::uint8_t*>(target->pixels);
    for (int y = band.Top; y < band.Bottom; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(Frame->pixels) +
                                                                 y * Frame->pitch) + band.Left;
        auto* row = base + std::size_t(dst.y + (y - band.Top) * s) * target->pitch + std::size_t(dst.x) * 4;
        if (s == 1) {
            std::memcpy(row, src, std::size_t(width) * 4);
            continue;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        switch (s) {
        case 2: Widen<2>(out, src, width); break;
        case 3: Widen<3>(out, src, width); break;
        case 4: Widen<4>(out, src, width); break;
        default:
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < s; ++k) out[x * s + k] = src[x];
        }
        for (int k = 1; k < s; ++k) std::memcpy(row + std::size_t(k) * target->pitch, row, std::size_t(width) * s * 4);
    }
    return dst;
}

// The whole frame onto a window surface, its border cleared: after a resize, or shrunk.
void ShowWholeFrame(SDL_Surface* target)
{
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    const TPlacement place = Place(target);
    if (place.Scale == 0) {
        SDL_Rect dst = place.Area;
        SDL_BlitScaled(Frame, nullptr, target, &dst);
    } else {
        SDL_LockSurface(target);
        ShowBand(target, place, {0, ScreenHeight, 0, ScreenWidth});
        SDL_UnlockSurface(target);
    }
    SDL_UpdateWindowSurface(TheWindow);
    Shown = target;
    ShownWidth = target->w;
    ShownHeight = target->h;
}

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
    TheWindow = SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 ScreenWidth * Scale, ScreenHeight * Scale, 0);
    if (!TheWindow) {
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
    Shown = nullptr;
    if (TheWindow) SDL_DestroyWindow(TheWindow);
    TheWindow = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void PresentWindow(const std::uint8_t* pixels, const std::uint32_t* rgb, const TPresentBand* bands, int count)
{
    if (!TheWindow) return;
    SDL_Surface* target = SDL_GetWindowSurface(TheWindow);
    if (!target || !PrepareFrame(target)) return;
    std::uint32_t mapped[256];
    for (int i = 0; i < 256; ++i)
        mapped[i] = SDL_MapRGB(Frame->format, Uint8(rgb[i] >> 16), Uint8(rgb[i] >> 8), Uint8(rgb[i]));
    for (int i = 0; i < count; ++i) Convert(pixels, mapped, bands[i]);

    if (target != Shown || target->w != ShownWidth || target->h != ShownHeight) {
        ShowWholeFrame(target);
        return;
    }
    const TPlacement place = Place(target);
    if (place.Scale == 0) {
        ShowWholeFrame(target);
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(std::size_t(count));
    SDL_LockSurface(target);
    for (int i = 0; i < count; ++i) rects.push_back(ShowBand(target, place, bands[i]));
    SDL_UnlockSurface(target);
    SDL_UpdateWindowSurfaceRects(TheWindow, rects.data(), int(rects.size()));
}

void SetScreenshotKeyAction(std::function<void()> action) { ScreenshotAction = std::move(action); }

void SetCursorKeys(bool use) { CursorKeys = use; }

void SetWindowTitle(const std::string& title)
{
    Title = title;
    if (TheWindow) SDL_SetWindowTitle(TheWindow, Title.c_str());
}

void ResizeWindow(int width, int height)
{
    if (!TheWindow || width < 1 || height < 1) return;
    SDL_SetWindowSize(TheWindow, width, height);
    // The window system answers a resize later; wait for it briefly.
    for (int i = 0; i < 100; ++i) {
        SDL_PumpEvents();
        SDL_Surface* target = SDL_GetWindowSurface(TheWindow);
        if (target && target->w == width && target->h == height) break;
        SDL_Delay(10);
    }
    SDL_FlushEvents(SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    if (SDL_Surface* target = SDL_GetWindowSurface(TheWindow); target && Frame) ShowWholeFrame(target);
}

std::uint32_t WindowPixel(int x, int y)
{
    SDL_Surface* target = TheWindow ? SDL_GetWindowSurface(TheWindow) : nullptr;
    if (!target || x < 0 || y < 0 || x >= target->w || y >= target->h) return 0;
    SDL_LockSurface(target);
    const auto* at = static_cast<const std::uint8_t*>(target->pixels) + std::size_t(y) * target->pitch +
                     std::size_t(x) * target->format->BytesPerPixel;
    Uint32 value = 0;
    std::memcpy(&value, at, target->format->BytesPerPixel);
    SDL_UnlockSurface(target);
    Uint8 r, g, b;
    SDL_GetRGB(value, target->format, &r, &g, &b);
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

void WindowSize(int& width, int& height)
{
    SDL_Surface* target = TheWindow ? SDL_GetWindowSurface(TheWindow) : nullptr;
    width = target ? target->w : 0;
    height = target ? target->h : 0;
}
void PumpWindow(int waitMs, bool stopAtKey, const std::function<void(char)>& onKey)
{
    if (!TheWindow) return;
    // A poll without waiting asks the window system at most once a millisecond: a turn loop
    // polling for keys every turn would otherwise make a round trip to the X server each time.
    static Uint64 lastPoll = 0;
    if (waitMs <= 0) {
        const Uint64 now = SDL_GetTicks64();
        if (now == lastPoll) return;
        lastPoll = now;
    }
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
            else if (k == SDLK_F12 && e.key.repeat == 0 && ScreenshotAction) ScreenshotAction();
            else if (CursorKeys && CursorKey(k)) { onKey(CursorKey(k)); gotKey = true; }
            break;
        }
        case SDL_WINDOWEVENT:
            // The window shows its own copy of the last present again; nothing new is drawn.
            if ((e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) && Frame)
                if (SDL_Surface* target = SDL_GetWindowSurface(TheWindow)) ShowWholeFrame(target);
            break;
        default:
            break;
        }
    }
}
