#pragma once
// Light: the sunlight. It shines along its object's forward axis with a colour, an intensity and
// optional shadows. The last enabled Light is used; with none, the RenderSystem's own settings are. Game
// code may change its fields every frame.
#include "engine/core/Color.h"
#include "engine/render/components/RegistrySlot.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/vec3.hpp>

namespace Engine {

class Light final : public Component {
    ENGINE_COMPONENT(Light)
public:
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 2.2f;
    bool shadows = true;
    /// How dark full shadow is, 0..1.
    float shadowStrength = 0.6f;

    static void Describe(Fields<Light>& f) {
        f.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength);
    }

    /// The light in use (the last enabled), or nullptr.
    static Light* Current();
    /// The direction the light travels (its object's forward axis).
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    Detail::RegistrySlot slot;
};

} // namespace Engine
