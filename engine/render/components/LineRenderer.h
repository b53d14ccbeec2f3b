#pragma once
// LineRenderer: a strip through points (in the object's space, or world space) with widths at both ends,
// a colour gradient multiplied by the renderer's "_Color" (override or material), an HDR intensity,
// dashes that may crawl at a speed in game time, and an alignment (facing the camera, or lying in a plane
// like a line painted on the floor). Fewer than two distinct points draw nothing.
#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/RegistrySlot.h"
#include "engine/render/components/Renderer.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Engine {

class RenderSystem;

class LineRenderer final : public Renderer {
    ENGINE_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> points;
    /// Points (and the flat alignment's normal) are in world space; otherwise in the object's space.
    bool useWorldSpace = false;
    /// Widths in world units at the first and the last point (a negative end width = the start width).
    float startWidth = 0.1f;
    float endWidth = -1.0f;
    /// Gradient from the first to the last point, multiplied by the renderer's "_Color".
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// HDR multiplier of the colour (above 1 glows).
    float intensity = 1.0f;
    /// Dashes in world units along the line; 0 = solid.
    float dashLength = 0.0f;
    float gapLength = 0.0f;
    float dashOffset = 0.0f;
    /// Dashes crawl this many world units per second of game time, from the first point to the last.
    float dashSpeed = 0.0f;
    Render::LineAlignment alignment = Render::LineAlignment::View;
    /// Normal of the plane a flat line lies in.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    bool loop = false;
    bool roundCaps = true;
    bool depthTest = true;

    static void Describe(Fields<LineRenderer>& f) {
        f.Base<Renderer>()
            .Field("points", &LineRenderer::points)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("startColor", &LineRenderer::startColor)
            .Field("endColor", &LineRenderer::endColor)
            .Field("intensity", &LineRenderer::intensity)
            .Field("dashLength", &LineRenderer::dashLength)
            .Field("gapLength", &LineRenderer::gapLength)
            .Field("dashOffset", &LineRenderer::dashOffset)
            .Field("dashSpeed", &LineRenderer::dashSpeed)
            .Field("alignment", &LineRenderer::alignment)
            .Field("normal", &LineRenderer::normal)
            .Field("loop", &LineRenderer::loop)
            .Field("roundCaps", &LineRenderer::roundCaps)
            .Field("depthTest", &LineRenderer::depthTest);
    }

    int PositionCount() const { return static_cast<int>(points.size()); }
    /// Grows (with copies of the last point, or zeros) or shrinks the point list.
    void SetPositionCount(int count);
    /// A point as stored (local or world, see useWorldSpace); out of range gives zero.
    glm::vec3 GetPosition(int index) const;
    /// Sets a stored point; out of range does nothing.
    void SetPosition(int index, const glm::vec3& p);
    void SetPositions(std::vector<glm::vec3> p) { points = std::move(p); }
    /// A point in world space.
    glm::vec3 WorldPosition(int index) const;
    /// The line as the renderer takes it; `scratch` receives the world points the item refers to.
    Render::LineItem BuildItem(std::vector<glm::vec3>& scratch) const;

    void OnEnable() override;
    void OnDisable() override;
    ~LineRenderer() override;

private:
    friend class RenderSystem;
    Detail::RegistrySlot slot;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Render::LineAlignment, {Engine::Render::LineAlignment::View, "View"},
                  {Engine::Render::LineAlignment::Flat, "Flat"});
