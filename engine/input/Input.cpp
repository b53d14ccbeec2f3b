/*
 * Collects pointer, key and text input between frames and publishes it in one go when BeginFrame
 * runs. SDL events and injected test events end up in the same queues, so both follow the same
 * rules from there on. The getters read only the published part of one shared State, which
 * therefore stays constant during a frame. BeginFrame must run once per frame, or the down and up
 * flags and the typed text never change.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <set>

namespace Engine {
namespace {

struct KeyEvent {
    int key;
    bool down;
};

struct State {
    bool held = false, down = false, up = false;
    glm::vec2 position{0.0f}, previous{0.0f};
    int width = 540, height = 960;
    std::vector<PointerEvent> queued;
    std::vector<KeyEvent> queuedKeys;
    std::set<int> keysHeld, keysDown;
    std::string text, queuedText;
    SDL_FingerID finger = 0;
    bool fingerActive = false;
};

State& S() {
    static State s;
    return s;
}

// The held flag guards the edges: a second Down while held only moves the pointer, and an Up
// without a press raises no up flag.
void Apply(const PointerEvent& e) {
    State& s = S();
    s.position = e.position;
    switch (e.phase) {
    case PointerPhase::Down:
        if (!s.held) s.down = true;
        s.held = true;
        break;
    case PointerPhase::Up:
        if (s.held) s.up = true;
        s.held = false;
        break;
    case PointerPhase::Move: break;
    }
}

} // namespace

bool Input::GetPointerDown() { return S().down; }
bool Input::GetPointer() { return S().held; }
bool Input::GetPointerUp() { return S().up; }
glm::vec2 Input::PointerPosition() { return S().position; }
glm::vec2 Input::PointerDelta() { return S().position - S().previous; }
int Input::ScreenWidth() { return S().width; }
int Input::ScreenHeight() { return S().height; }
bool Input::GetKeyDown(int key) { return S().keysDown.count(key) != 0; }
bool Input::GetKey(int key) { return S().keysHeld.count(key) != 0; }
const std::string& Input::TextInput() { return S().text; }

void Input::Inject(const PointerEvent& e) { S().queued.push_back(e); }
void Input::InjectText(const std::string& utf8) { S().queuedText += utf8; }
void Input::InjectKey(int key, bool down) { S().queuedKeys.push_back({key, down}); }

void Input::SetScreenSize(int width, int height) {
    S().width = width;
    S().height = height;
}

void Input::BeginFrame() {
    State& s = S();
    s.down = s.up = false;
    // Taken before any event is applied, so PointerDelta covers all the moves of the frame
    // together.
    s.previous = s.position;
    s.keysDown.clear();
    // Publishes the queued text; the swap puts last frame's text in the queue, which is why the
    // queue is cleared next.
    s.text.swap(s.queuedText);
    s.queuedText.clear();
    // A press and release inside one frame still shows as down this frame and up the next.
    std::vector<PointerEvent> events;
    // Emptying the queue first lets the loop put deferred events back while it walks its own copy.
    events.swap(s.queued);
    for (size_t i = 0; i < events.size(); ++i) {
        const PointerEvent& e = events[i];
        if (e.phase == PointerPhase::Up && s.down) {
            // Everything from the release on waits, which keeps the order. For Down, Up, Down,
            // this frame applies the first Down, and the next one applies Up and the second Down.
            s.queued.insert(s.queued.end(), events.begin() + static_cast<long>(i), events.end());
            break;
        }
        Apply(e);
    }
    for (const KeyEvent& k : s.queuedKeys) {
        if (k.down) {
            // Only a change from released to held counts as a press. Keys are not deferred as the
            // pointer is: one pressed and released between two frames shows in GetKeyDown but not
            // in GetKey.
            if (!s.keysHeld.count(k.key)) s.keysDown.insert(k.key);
            s.keysHeld.insert(k.key);
        } else {
            s.keysHeld.erase(k.key);
        }
    }
    s.queuedKeys.clear();
}

void Input::HandleSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight) {
    State& s = S();
    float sx = windowWidth > 0 ? float(s.width) / float(windowWidth) : 1.0f;
    float sy = windowHeight > 0 ? float(s.height) / float(windowHeight) : 1.0f;
    // Scales window points to screen pixels and flips y. With a 540x960 screen in a 270x480
    // window, the point (100, 80) becomes (200, 800).
    auto flip = [&](float x, float y) { return glm::vec2(x * sx, (static_cast<float>(windowHeight) - y) * sy); };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; skipping those keeps a touch from being
        // counted twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            Inject({PointerPhase::Down, flip(float(e.button.x), float(e.button.y))});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            Inject({PointerPhase::Up, flip(float(e.button.x), float(e.button.y))});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            Inject({PointerPhase::Move, flip(float(e.motion.x), float(e.motion.y))});
        break;
    case SDL_FINGERDOWN:
        // The first finger owns the pointer until it lifts; other fingers are ignored meanwhile.
        if (!s.fingerActive) {
            s.fingerActive = true;
            s.finger = e.tfinger.fingerId;
            // Finger positions come as fractions 0..1 of the window, so they are turned into
            // points before the flip.
            Inject({PointerPhase::Down, flip(e.tfinger.x * float(windowWidth), e.tfinger.y * float(windowHeight))});
        }
        break;
    case SDL_FINGERMOTION:
        if (s.fingerActive && e.tfinger.fingerId == s.finger)
            Inject({PointerPhase::Move, flip(e.tfinger.x * float(windowWidth), e.tfinger.y * float(windowHeight))});
        break;
    case SDL_FINGERUP:
        if (s.fingerActive && e.tfinger.fingerId == s.finger) {
            s.fingerActive = false;
            Inject({PointerPhase::Up, flip(e.tfinger.x * float(windowWidth), e.tfinger.y * float(windowHeight))});
        }
        break;
    case SDL_KEYDOWN:
        if (!e.key.repeat) InjectKey(e.key.keysym.sym, true);
        break;
    case SDL_KEYUP: InjectKey(e.key.keysym.sym, false); break;
    case SDL_TEXTINPUT: s.queuedText += e.text.text; break;
    default: break;
    }
}

// Clears all input, queued events included, but keeps the screen size, which is configuration
// rather than input.
void Input::Reset() {
    State& s = S();
    int w = s.width, h = s.height;
    s = State{};
    s.width = w;
    s.height = h;
}

} // namespace Engine
