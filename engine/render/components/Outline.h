#pragma once
// Outline: an outline around the silhouette of the MeshRenderer on the same object, drawn on top of
// everything after the opaque pass. Colour and width (pixels of the 1920-pixel-tall reference screen,
// scaled with the picture's height) may be animated every frame; a width of 0 or a transparent colour
// draws nothing. A MeshRenderer finds the Outline of its object when it is enabled, and an Outline
// enabled later tells the renderers of its object.
#include "engine/core/Color.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

class Outline final : public Component {
    ENGINE_COMPONENT(Outline)
public:
    Color color = Color::White();
    /// Width in pixels of the 1920-pixel-tall reference screen; 0 draws nothing.
    float width = 5.0f;

    static void Describe(Fields<Outline>& f) {
        f.Field("color", &Outline::color).Field("width", &Outline::width);
    }

    void OnEnable() override;
};

} // namespace Engine
