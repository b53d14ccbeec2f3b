#pragma once
// Small value types of the UI toolkit: rectangles (y up, like the canvas),
// padding, the nine-way anchor used for alignment, and a listener list.
//
// UI units: a screen-space canvas measures in reference units (the 1080 x 1920
// design resolution scaled to the window); world positions of UI objects are
// screen pixels with the origin at the bottom left, the same space as
// Engine::Input's pointer.
#include "engine/scene/Reflect.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <functional>
#include <vector>

namespace Engine::UI {

/// An axis-aligned rectangle; (X, Y) is the bottom-left corner.
struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    Rect() = default;
    Rect(float x, float y, float w, float h) : X(x), Y(y), Width(w), Height(h) {}
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    glm::vec2 Min() const { return {X, Y}; }
    glm::vec2 Max() const { return {X + Width, Y + Height}; }
    glm::vec2 Size() const { return {Width, Height}; }
    glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    float XMax() const { return X + Width; }
    float YMax() const { return Y + Height; }
    /// Inclusive of the edges.
    bool Contains(glm::vec2 p) const { return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height; }
    bool Overlaps(const Rect& o) const {
        return o.X < XMax() && o.XMax() > X && o.Y < YMax() && o.YMax() > Y;
    }
    /// The common part of both (zero size when they do not overlap).
    Rect Intersect(const Rect& o) const {
        glm::vec2 lo = glm::max(Min(), o.Min()), hi = glm::min(Max(), o.Max());
        hi = glm::max(hi, lo);
        return MinMax(lo, hi);
    }
    bool operator==(const Rect&) const = default;
};

/// Inner margins of a layout group, in UI units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    static void Describe(Fields<RectOffset>& f) {
        f.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

/// Nine-way alignment; value / 3 is the row (0 top), value % 3 the column (0 left).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A list of callbacks. Listeners added during Invoke wait for the next call;
/// listeners removed during Invoke are not called.
template <class... A> class Event {
public:
    using Listener = std::function<void(A...)>;

    /// Adds a listener; returns its id for RemoveListener.
    int AddListener(Listener listener) {
        entries.push_back({++lastId, std::make_shared<Listener>(std::move(listener))});
        return lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries.clear(); }
    int ListenerCount() const { return static_cast<int>(entries.size()); }

    /// Calls every listener in the order they were added.
    void Invoke(A... args) const {
        if (entries.empty()) return;
        std::vector<Entry> snapshot = entries;
        for (const Entry& e : snapshot) {
            bool present =
                std::any_of(entries.begin(), entries.end(), [&](const Entry& x) { return x.id == e.id; });
            if (present && *e.fn) (*e.fn)(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> entries;
    int lastId = 0;
};

} // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::UI::TextAnchor, {Engine::UI::TextAnchor::UpperLeft, "UpperLeft"},
                  {Engine::UI::TextAnchor::UpperCenter, "UpperCenter"},
                  {Engine::UI::TextAnchor::UpperRight, "UpperRight"},
                  {Engine::UI::TextAnchor::MiddleLeft, "MiddleLeft"},
                  {Engine::UI::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {Engine::UI::TextAnchor::MiddleRight, "MiddleRight"},
                  {Engine::UI::TextAnchor::LowerLeft, "LowerLeft"},
                  {Engine::UI::TextAnchor::LowerCenter, "LowerCenter"},
                  {Engine::UI::TextAnchor::LowerRight, "LowerRight"});
