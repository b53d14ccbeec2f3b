#pragma once
// Small shared helpers: random picks from lists, scale pop-in and pop-out, percentages, vectors,
// colours and children of transforms.
//
// Random picks draw from the engine's global generator (Engine::Random), so a seeded run repeats them.
// The scale animations run on unscaled time (they play while the game is paused), are killed with their
// object, and set the exact end scale before calling back. Percentages round half to even.
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Engine::UI {
class RectTransform;
class ScrollRect;
} // namespace Engine::UI

namespace Orvane {
namespace Audio {
enum class EHapticPreset : int32_t;
}

class Extensions {
public:
    /// A uniformly chosen element; T's default value when the list is empty.
    template <class T> static T GetRandom(std::span<const T> list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T> static T GetRandom(const std::vector<T>& list) {
        return GetRandom(std::span<const T>(list));
    }

    /// `amount` elements drawn without replacement; entries past the list's end hold T's default value.
    /// Empty when the list is empty.
    template <class T> static std::vector<T> GetRandom(const std::vector<T>& list, int amount) {
        if (list.empty() || amount <= 0) return {};
        std::vector<T> copy = list;
        std::vector<T> result(static_cast<size_t>(amount));
        for (int i = 0; i < amount && !copy.empty(); ++i) {
            size_t index = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(copy.size())));
            result[static_cast<size_t>(i)] = copy[index];
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return result;
    }

    /// One element with probability proportional to its weight; T's default value when every weight is
    /// 0. Weights below 0 count as 0; elements without a weight are never chosen.
    template <class T> static T GetRandom(const std::vector<T>& list, std::span<const int> weights) {
        size_t index = WeightedIndex(weights.first(std::min(weights.size(), list.size())));
        return index < list.size() ? list[index] : T{};
    }
    /// The index picked by weight (r from 1 to the sum, walked in order); weights.size() when none.
    static size_t WeightedIndex(std::span<const int> weights);

    /// Calls `callback` for every element in order (nothing if it is empty).
    template <class T, class F> static void ForEach(const std::vector<T>& list, const F& callback) {
        if constexpr (requires { static_cast<bool>(callback); })
            if (!static_cast<bool>(callback)) return;
        for (const T& item : list)
            callback(item);
    }
    /// Index of the first element equal to `item`, or -1.
    template <class T> static int IndexOf(const std::vector<T>& list, const T& item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) return static_cast<int>(i);
        return -1;
    }

    /// The vector with z set to 0.
    static glm::vec3 XY(glm::vec3 v) { return {v.x, v.y, 0.0f}; }
    /// The vector with y set to 0.
    static glm::vec3 XZ(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
    /// The vector with x set to 0.
    static glm::vec3 YZ(glm::vec3 v) { return {0.0f, v.y, v.z}; }

    /// True when `probability` (0 to 1) is at least a uniform draw from [0, 1].
    static bool Roll(float probability);
    /// The colour with its alpha replaced.
    static Engine::Color SetAlpha(Engine::Color color, float alpha) { return color.WithAlpha(alpha); }
    /// Sets the render layer of the object and all its descendants.
    static void SetLayerRecursively(Engine::GameObject& object, int layer);

    /// Pop-in: scale from 0 to the current local scale over `duration` seconds (unscaled) after `delay`.
    static Engine::TweenHandle ScaleAppear(Engine::Transform& transform, float duration,
                                           std::function<void()> onComplete = {},
                                           Engine::Ease ease = Engine::Ease::OutBack, float delay = 0.0f);
    /// Pop-out: scale to 0 over `duration` seconds (unscaled); at the end the scale is 0, or the original
    /// one when `resetScaleOnComplete`.
    static Engine::TweenHandle ScaleDisappear(Engine::Transform& transform, float duration,
                                              bool resetScaleOnComplete,
                                              std::function<void()> onComplete = {}, float delay = 0.0f,
                                              Engine::Ease ease = Engine::Ease::InBack);

    /// value x 100 rounded to the nearest integer, ties to even (0.125 -> 12).
    static int ToPercentages(float value);
    /// value x 100 rounded to `decimalPlaces` decimals, ties to even.
    static float ToPercentages(float value, int decimalPlaces);
    /// The number with a dot as decimal separator, shortest text that reads back ("0.1", "2").
    static std::string ToStringWithDot(float value);

    /// Destroys the game objects of all direct children, last child first, at the end of the frame.
    static void RemoveAllChilds(Engine::Transform& transform);
    /// The same, destroying at once.
    static void RemoveAllChildsImmediate(Engine::Transform& transform);
    /// The direct children, in order.
    static std::vector<Engine::Transform*> GetAllChilds(const Engine::Transform& transform);

    /// Position of `value` along a -> b: ((value - a).(b - a)) / |b - a|^2, unclamped; 0 when a == b.
    static float InverseLerp(glm::vec3 value, glm::vec3 a, glm::vec3 b);
    /// The 8 world-space corners of a box (centre and size in the transform's local space), in the order
    /// (-,-,-), (+,-,-), (-,-,+), (+,-,+), (-,+,-), (+,+,-), (-,+,+), (+,+,+) of the signs of (x, y, z).
    static std::array<glm::vec3, 8> GetVertices(const Engine::Transform& transform, glm::vec3 center,
                                                glm::vec3 size);
    /// Centre of the axis-aligned box around the points; (0, 0, 0) for none.
    static glm::vec3 CalculateCentroid(std::span<const glm::vec3> points);

    /// The normalized position of `view` that centres `item` (a rectangle inside its content) as far as
    /// the content allows; an axis that cannot scroll (switched off, or content no larger than the
    /// viewport) keeps the view's current value.
    static glm::vec2 CalculateNormalizedPosition(const Engine::UI::ScrollRect& view,
                                                 const Engine::UI::RectTransform& item);

    /// Plays a haptic preset (nothing with the vibration switch off, without a device or headless).
    /// Defined with the haptics (game/audio/HapticPreset.cpp), which sit above the core.
    static void Play(Audio::EHapticPreset preset);
};

} // namespace Orvane
