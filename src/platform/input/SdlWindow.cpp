/*
 * Opens the SDL window with its GLES context and, each frame, turns queued SDL events into
 * pointer, key, focus and quit calls on the engine. SdlWindow::open loads the SDL table first,
 * then sets hints, starts video and makes the window and its context, each step relying on the one
 * before. beginFrame measures the window, drains the queue through SdlEventPump and only then acts
 * on an F11 press the pump noted. Pointer positions leave the pump in drawable pixels, so
 * updateSizes keeps its scale and size in step with the window.
 */
#include "platform/input/SdlWindow.h"

#include "platform/input/SdlApi.h"
#include "platform/render/GlApi.h"

#include <cstdlib>
#include <cstring>

namespace tv {

// handle passes SDL scancodes to Input::setKey unchanged, so a constant that differed from SDL's
// would make keyHeld look up the wrong key.
static_assert(Input::kBackKey == SDL_SCANCODE_ESCAPE && Input::kKeyA == SDL_SCANCODE_A &&
              Input::kKeyD == SDL_SCANCODE_D && Input::kKeyS == SDL_SCANCODE_S &&
              Input::kKeyW == SDL_SCANCODE_W && Input::kKeyRight == SDL_SCANCODE_RIGHT &&
              Input::kKeyLeft == SDL_SCANCODE_LEFT && Input::kKeyDown == SDL_SCANCODE_DOWN &&
              Input::kKeyUp == SDL_SCANCODE_UP && Input::kKeySpace == SDL_SCANCODE_SPACE);

namespace {

// Names the display variables that are set, for error messages: "DISPLAY=:0,
// WAYLAND_DISPLAY=wayland-0" when both are. An empty variable counts as unset.
std::string describeDisplay() {
    std::string where;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            where += std::string(where.empty() ? "" : ", ") + name + "=" + value;
    }
    return where.empty() ? "no DISPLAY or WAYLAND_DISPLAY" : where;
}

} // namespace

// In a browser the page's canvas is the one display, and SDL's only driver.
#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

bool displayAvailable() {
    if (kInBrowser)
        return true;
    // Only looks at the environment and contacts no server, so open can still fail after this
    // returned true.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void SdlEventPump::handle(const SDL_Event& e, Engine& engine) {
    Input& input = engine.input();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events made from touches are dropped here as well as by the hints in open; the
        // finger cases below report the touch.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return;
        input.pushPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                          glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * scale_);
        return;
    case SDL_MOUSEMOTION:
        // Motion without the left button is mere hovering and never reaches Input.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
            return;
        input.pushPointer(PointerPhase::Drag,
                          glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * scale_);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return;
        // Touch positions run from 0 to 1: (0.5, 0.25) on a 1080 by 1920 drawable becomes (540,
        // 480). The mouse scale does not apply to them.
        const glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(drawable_);
        if (e.type == SDL_FINGERDOWN) {
            if (fingerDown_)
                return; // only the first finger steers
            fingerDown_ = true;
            // Later motion and release must carry this id. A second finger still resting when the
            // first lifts does not take over; steering resumes with a new finger-down.
            finger_ = e.tfinger.fingerId;
            input.pushPointer(PointerPhase::Down, at);
        } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
            if (e.type == SDL_FINGERUP)
                fingerDown_ = false;
            input.pushPointer(e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Drag, at);
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key repeat is ignored, or holding F11 would flip the mode again and again. The flag
        // waits until the queue is drained, and F11 still goes to Input like other keys.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
            fullscreenToggle_ = true;
        input.setKey(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            engine.setFocus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            engine.setFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            engine.setFocus(false);
            engine.quit();
        }
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        engine.setFocus(false);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        engine.setFocus(true);
        return;
    case SDL_QUIT:
        engine.setFocus(false);
        engine.quit();
        return;
    default:
        return;
    }
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string* error) {
    // Copies SDL's error text while the return expression is evaluated, before the half-built
    // window is destroyed and its clean-up calls SDL again. Usable only once loadSdl has
    // succeeded.
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + ": " + sdl().GetError();
        return std::unique_ptr<SdlWindow>();
    };
    if (options.size.x <= 0 || options.size.y <= 0) {
        // Written without fail, since the SDL table may not be loaded yet.
        if (error)
            *error = "window size must be positive";
        return nullptr;
    }
    if (!loadSdl(error))
        return nullptr;
    // The driver hint has to be set before InitSubSystem, which picks the video driver.
    if (options.offscreen) {
        sdl().SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); !kInBrowser && (!wayland || !*wayland)) {
        // Only X is named: trying Wayland would only add its own complaint.
        // SDL_VIDEODRIVER in the environment still wins over this hint.
        sdl().SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // Each kind of pointer arrives once: no mouse from touch, no touch from mouse.
    sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (options.offscreen)
            return fail("cannot start SDL video");
        if (error)
            *error = "no display server answers at " + describeDisplay() + " (SDL: " + sdl().GetError() + ")";
        return nullptr;
    }
    // Made only after video has started, because the destructor always quits the video subsystem.
    // From here on an early return cleans up through it.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->offscreen_ = options.offscreen;
    // When no display server answers, SDL falls back to drivers that show
    // nothing: the game would run unseen until killed.
    if (!options.offscreen) {
        const char* driver = sdl().GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // A driver that shows nothing is accepted when SDL_VIDEODRIVER asks for that very one,
        // such as "dummy"; otherwise opening fails.
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
            !(asked && std::strcmp(asked, driver) == 0)) {
            if (error)
                *error = "no display server answers at " + describeDisplay() + " (SDL found only its " +
                         driver + " driver)";
            return nullptr;
        }
    }
    // SDL reads these attributes when it creates the window and the context, so they come before
    // both.
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options.offscreen)
        flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.size.x, options.size.y, flags);
    if (!w->window_)
        return fail("cannot open a window");
    w->setIcon(options.iconRgba, options.iconSize);
    w->context_ = sdl().GL_CreateContext(w->window_);
    if (!w->context_)
        return fail("cannot create a GLES 3.0 context");
    sdl().GL_MakeCurrent(w->window_, w->context_);
    if (!loadGl(error))
        return nullptr;
    // The swap interval belongs to the current context, so this has to follow GL_MakeCurrent.
    if (options.vsync && !options.offscreen)
        sdl().GL_SetSwapInterval(1);
    if (options.fullscreen && !options.offscreen)
        w->setFullscreen(true);
    // Gives the pump real sizes before the first event, in place of its 540 by 960 default.
    w->updateSizes();
    return w;
}

// Also runs for a window that open gave up on, hence the null checks. The context goes before its
// window, and both before the video subsystem.
SdlWindow::~SdlWindow() {
    if (context_)
        sdl().GL_DeleteContext(context_);
    if (window_)
        sdl().DestroyWindow(window_);
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    sdl().GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    sdl().GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::swap() {
    sdl().GL_SwapWindow(window_);
}

void SdlWindow::setIcon(const std::vector<uint8_t>& rgba, int size) {
    // Four bytes per pixel: a size of 64 needs exactly 16384 bytes. Anything else, an empty icon
    // included, leaves the icon as it was. Widening before the multiplication keeps a large size
    // from overflowing int.
    if (size <= 0 || rgba.size() != static_cast<size_t>(size) * static_cast<size_t>(size) * 4)
        return;
    // SDL copies the pixels: the surface only lends them for the call.
    if (SDL_Surface* icon = sdl().CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(rgba.data()), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32)) {
        sdl().SetWindowIcon(window_, icon);
        sdl().FreeSurface(icon);
    }
}

void SdlWindow::setFullscreen(bool on) {
    if (offscreen_ || sdl().SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return;
    fullscreen_ = on;
    updateSizes();
}

void SdlWindow::updateSizes() {
    // Raising both sizes to at least 1 keeps the division from hitting zero. A 540 by 960 window
    // with a 1080 by 1920 drawable gives scale 2, so a click at (100, 50) lands on pixel (200,
    // 100).
    const glm::ivec2 win = glm::max(windowSize(), glm::ivec2(1));
    const glm::ivec2 drawable = glm::max(drawableSize(), glm::ivec2(1));
    pump_.setScale(glm::vec2(drawable) / glm::vec2(win));
    pump_.setDrawableSize(drawable);
}

void SdlWindow::beginFrame(Engine& engine) {
    updateSizes();
    SDL_Event event;
    while (sdl().PollEvent(&event)) {
        // Resizing in the middle of the queue refreshes the scale at once, so the events after it
        // are converted with the new sizes.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            updateSizes();
        pump_.handle(event, engine);
    }
    // The request is taken even offscreen, where it is discarded rather than kept for later. Two
    // F11 presses within one frame set the same flag and switch once.
    if (pump_.takeFullscreenToggle() && !offscreen_) {
        setFullscreen(!fullscreen_);
        if (onFullscreenChanged_)
            onFullscreenChanged_(fullscreen_);
    }
    // Offscreen, the screen is the renderer's own frame, sized by the program.
    if (!offscreen_)
        engine.input().setScreenSize(drawableSize());
}

} // namespace tv
