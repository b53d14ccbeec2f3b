/*
 * Stores a line's points and turns them, with the styling fields, into the LineItem the renderer
 * draws. BuildItem reads the transform and game time on each call, so movement and crawling dashes
 * need no update step of their own.
 */
#include "engine/render/components/LineRenderer.h"

#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Engine::LineRenderer);

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    // Copied before the resize; new points start on the last one, so they add no visible length
    // until they are moved.
    glm::vec3 fill = points.empty() ? glm::vec3(0.0f) : points.back();
    points.resize(static_cast<size_t>(count), fill);
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return points[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= PositionCount()) return;
    points[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
    glm::vec3 p = GetPosition(index);
    return useWorldSpace ? p : GetTransform().TransformPoint(p);
}

// The caller owns scratch and must keep it alive and unchanged while the item is in use.
// World-space points are copied too, so both cases hand over the same buffer.
Render::LineItem LineRenderer::BuildItem(std::vector<glm::vec3>& scratch) const {
    scratch.clear();
    if (useWorldSpace)
        scratch = points;
    else {
        const glm::mat4& m = GetTransform().LocalToWorldMatrix();
        scratch.reserve(points.size());
        for (const glm::vec3& p : points)
            scratch.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    }
    Render::LineItem item;
    item.Points = scratch;
    item.Width = startWidth;
    item.EndWidth = endWidth;
    glm::vec4 tint = GetColor("_Color");
    item.StartColor = startColor.ToVec4() * tint;
    item.EndColor = endColor.ToVec4() * tint;
    item.Intensity = intensity;
    item.Alignment = alignment;
    glm::vec3 n = useWorldSpace ? normal : GetTransform().TransformDirection(normal);
    // A zero normal, or one flattened by the transform, can't be normalised, so up is used
    // instead.
    item.Normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
    item.DashLength = dashLength;
    item.GapLength = gapLength;
    // A positive speed moves the dashes from the first point towards the last (the renderer's offset
    // shifts the pattern back along the line).
    // The crawl is taken modulo one dash period, so it stays exact however long the game runs.
    const double period = static_cast<double>(dashLength) + std::max(static_cast<double>(gapLength), 0.0);
    // With dash 2, gap 1 and speed 0.5, after 10 seconds the crawl is 5 mod 3 = 2, and the offset
    // drops by 2. Doubles hold the precision until the value is small enough for a float.
    const double crawl =
        period > 0.0 ? std::fmod(static_cast<double>(dashSpeed) * Time::TimeSinceStart(), period) : 0.0;
    item.DashOffset = dashOffset - static_cast<float>(crawl);
    item.Loop = loop;
    item.RoundCaps = roundCaps;
    item.DepthTest = depthTest;
    item.Layer = layer;
    return item;
}

void LineRenderer::OnEnable() {
    Detail::LineRenderers().Add(this, slot);
}
void LineRenderer::OnDisable() {
    Detail::LineRenderers().Remove(slot);
}
LineRenderer::~LineRenderer() {
    Detail::LineRenderers().Remove(slot);
}

} // namespace Engine
