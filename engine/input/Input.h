#pragma once
// One primary pointer (the mouse or the first touch; multi-touch is off) in
// screen pixels with the origin at the bottom left, and a few keys. The state
// changes only at the start of a frame: "down" and "up" are true for exactly
// one frame. Tests inject pointer events, which are applied at the next frame.
#include <glm/vec2.hpp>

#include <string>
#include <vector>

union SDL_Event;

namespace Engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    glm::vec2 position{0.0f}; // pixels, origin bottom left
};

class Input {
public:
    /// The pointer went down this frame.
    static bool GetPointerDown();
    /// The pointer is held.
    static bool GetPointer();
    /// The pointer went up this frame.
    static bool GetPointerUp();
    /// Pointer position in pixels, origin bottom left.
    static glm::vec2 PointerPosition();
    /// Pointer movement since the previous frame, in pixels.
    static glm::vec2 PointerDelta();
    static int ScreenWidth();
    static int ScreenHeight();

    /// A key (SDL keycode) went down this frame / is held.
    static bool GetKeyDown(int sdlKeycode);
    static bool GetKey(int sdlKeycode);
    /// Text typed this frame (UTF-8), for text fields.
    static const std::string& TextInput();

    /// Queues a pointer event for the next frame (tests and the bot).
    static void Inject(const PointerEvent& e);
    static void InjectDown(glm::vec2 p) { Inject({PointerPhase::Down, p}); }
    static void InjectMove(glm::vec2 p) { Inject({PointerPhase::Move, p}); }
    static void InjectUp(glm::vec2 p) { Inject({PointerPhase::Up, p}); }
    static void InjectText(const std::string& utf8);
    static void InjectKey(int sdlKeycode, bool down);

    // Driven by the app loop.
    static void SetScreenSize(int width, int height);
    /// Starts a frame: clears per-frame flags and applies queued events.
    static void BeginFrame();
    /// Feeds one SDL event (window mode); the window's size in points maps it to pixels, y flipped.
    static void HandleSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight);
    static void Reset();
};

} // namespace Engine
