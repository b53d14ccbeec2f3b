#pragma once
// Scrolls a texture of the renderer on the same object: every frame the texture's offset is
// frac(T x |speedUV|) on each axis (negated for a negative speed), T being the game time in seconds,
// so the texture repeats `speedUV` times per second and stands still while the game is paused. The
// offset is a per-object override of the renderer, so other objects with the same material do not
// scroll (and the shared material is never changed). Renderers have one material: `materialIndex`
// other than 0 is reported once and treated as 0. Runs in the Update layer of the update loop while
// enabled.
#include "engine/scene/ComponentRegistry.h"
#include "game/core/UpdateSystem.h"

#include <glm/vec2.hpp>

#include <string>

namespace Engine {
class Renderer;
}

namespace Orvane {

class MoveTexture : public Engine::Component, public IUpdatable {
    ENGINE_COMPONENT(MoveTexture)
public:
    /// The offset for game time `seconds` and a speed in repeats per second.
    static glm::vec2 OffsetAt(double seconds, glm::vec2 speedUV);

    void UpdateObject(UpdateLayer updateLayer, float deltaTime) override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Engine::Fields<MoveTexture>& f) {
        f.Field("tileShaderMapName", &MoveTexture::tileShaderMapName)
            .Field("materialIndex", &MoveTexture::materialIndex)
            .Field("speedUV", &MoveTexture::speedUV);
    }

    std::string tileShaderMapName = "_MainTex";
    int32_t materialIndex = 0;
    /// Texture repeats per second on each axis.
    glm::vec2 speedUV{0.0f};

private:
    void Initialize();

    bool isInitialized = false;
    bool joined = false;
    Engine::Ref<Engine::Renderer> material; // the renderer whose override is set
};

} // namespace Orvane
