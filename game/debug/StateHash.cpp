#include "game/debug/StateHash.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/Cube.h"
#include "game/progress/PlayerProgress.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace Orvane::Debug {
namespace {

// Keys of the progress document whose values come from the device clock.
constexpr std::array<std::string_view, 5> ClockKeys = {"regTime", "lastDateInGame", "lastFreeGemsReceipt",
                                                       "lastFreeCoinsReceipt", "startSeasonTime"};

void BlankClockValues(Engine::Json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool clock = false;
            for (std::string_view key : ClockKeys)
                clock = clock || it.key() == key;
            if (clock)
                it.value() = nullptr;
            else
                BlankClockValues(it.value());
        }
    } else if (j.is_array()) {
        for (Engine::Json& item : j)
            BlankClockValues(item);
    }
}

void Vec(std::string& out, const glm::vec3& v) {
    out += fmt::format(" ({},{},{})", v.x, v.y, v.z);
}

void Walk(const Engine::GameObject& o, std::string& out) {
    if (const auto* cube = o.GetComponent<Gameplay::Cube>()) {
        out += "cube " + o.Name();
        Vec(out, o.GetTransform().Position());
        out +=
            fmt::format(" hp {} perk {} dead {}\n", cube->CurrentHealth(), cube->HasPerk(), cube->IsDead());
    }
    if (const auto* ball = o.GetComponent<Balls::Ball>()) {
        out += "ball " + o.Name();
        Vec(out, o.GetTransform().Position());
        out += fmt::format(" level {} destroyed {}\n", ball->Level(), ball->IsDestroyed());
    }
    if (const auto* cannon = o.GetComponent<Gameplay::Cannon>()) {
        out += fmt::format("cannon yaw {} health {} dead {}\n", cannon->Yaw(), cannon->CurrentHealth(),
                           cannon->IsDead());
    }
    for (const Engine::Transform* child : o.GetTransform().Children())
        Walk(child->GetGameObject(), out);
}

} // namespace

std::string StateText() {
    std::string out = "progress ";
    if (Progress::PlayerProgress::Exists()) {
        const std::string text = Progress::PlayerProgress::Instance().ToJson();
        if (auto doc = Engine::ParseJson(text, "progress")) {
            BlankClockValues(*doc);
            out += doc->dump();
        }
    }
    out += "\nfield\n";
    for (const auto& scene : Engine::World::Get().Scenes())
        for (const Engine::GameObject* root : scene->RootObjects())
            Walk(*root, out);
    return out;
}

uint64_t HashText(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string StateHash() {
    return fmt::format("{:016x}", HashText(StateText()));
}

} // namespace Orvane::Debug
