// The passes of a frame, in the order EndFrame runs them (see RendererInternal.h).
#include "engine/render/RendererInternal.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numeric>

namespace Engine::Render {

using namespace Detail;

// ---- Batches ------------------------------------------------------------------------------------

FrameBatches Renderer::Impl::BuildBatches(glm::ivec2 size) {
    // Sorts indices, so the records stay where they were submitted. Queue and layer fix the
    // drawing order; the remaining keys only bring equal records together, so the merge below
    // finds long runs. Comparing pointers gives an arbitrary order, which is enough for grouping.
    std::vector<uint32_t> order(Opaque.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const MeshRecord &x = Opaque[a], &y = Opaque[b];
        if (x.Queue != y.Queue) return x.Queue < y.Queue;
        if (x.Layer != y.Layer) return x.Layer < y.Layer;
        if (x.Mat != y.Mat) return x.Mat < y.Mat;
        if (x.MeshPtr != y.MeshPtr) return x.MeshPtr < y.MeshPtr;
        if (x.Tex != y.Tex) return x.Tex < y.Tex;
        return x.CastShadows < y.CastShadows;
    });
    std::vector<uint32_t> torder(Transparent.size());
    std::iota(torder.begin(), torder.end(), 0u);
    // Blending depends on order, so depth decides within a layer, larger values first, and state
    // is not a key. The stable sort keeps records of equal depth in submission order, so they
    // don't swap places between frames.
    std::stable_sort(torder.begin(), torder.end(), [&](uint32_t a, uint32_t b) {
        const MeshRecord &x = Transparent[a], &y = Transparent[b];
        if (x.Queue != y.Queue) return x.Queue < y.Queue;
        if (x.Layer != y.Layer) return x.Layer < y.Layer;
        return x.Depth > y.Depth;
    });

    // Opaque, transparent and outline instances share this one array, and each batch's First is an
    // index into it. Clearing it keeps the capacity for the next frame.
    auto& staging = InstanceStaging;
    staging.clear();
    staging.reserve(Opaque.size() + Transparent.size());
    auto buildBatches = [&](const std::vector<MeshRecord>& records, const std::vector<uint32_t>& ord,
                            std::vector<Batch>& out) {
        for (uint32_t idx : ord) {
            const MeshRecord& r = records[idx];
            if (!out.empty()) {
                Batch& b = out.back();
                // A record joins only the last batch, which preserves the sorted order.
                // Transparent records with meshes A, A, B, A and otherwise equal state give three
                // batches: First 0 Count 2, First 2 Count 1, First 3 Count 1.
                if (b.MeshPtr == r.MeshPtr && b.Mat == r.Mat && b.Tex == r.Tex &&
                    b.CastShadows == r.CastShadows && b.First + b.Count == staging.size()) {
                    b.Count++;
                    staging.push_back(r.Instance);
                    continue;
                }
            }
            out.push_back({r.MeshPtr, r.Mat, r.Tex, staging.size(), 1, r.CastShadows});
            staging.push_back(r.Instance);
        }
    };
    FrameBatches batches;
    buildBatches(Opaque, order, batches.Opaque);
    buildBatches(Transparent, torder, batches.Transparent);

    // Outlines: one instanced hull draw per mesh, width scaled from the 1920-pixel reference height.
    std::vector<const MeshRecord*> outlined;
    for (auto* list : {&Opaque, &Transparent})
        for (auto& r : *list)
            if (r.Outline.Enabled && r.Outline.Width > 0.0f && r.Outline.Color.a > 0.0f)
                outlined.push_back(&r);
    // Only neighbours merge below, so sorting by mesh is what yields a single batch per mesh.
    std::stable_sort(outlined.begin(), outlined.end(),
                     [](auto* a, auto* b) { return a->MeshPtr < b->MeshPtr; });
    // At a height of 960 the scale is 0.5, so an outline width of 4 becomes 2.
    float pxScale = static_cast<float>(size.y) / 1920.0f;
    for (auto* r : outlined) {
        // Works on a copy: the mesh's own instance is already staged with its own colour. The
        // model matrix is kept, and the scaled width travels in Surface.z.
        InstanceData d = r->Instance;
        d.Color = r->Outline.Color;
        d.Surface = glm::vec4(0.0f, 0.0f, r->Outline.Width * pxScale, 0.0f);
        // A new batch starts with a count of 0 because the increment below also counts its first
        // instance. Material and texture stay null, so these batches must not go through
        // DrawMeshBatches, which dereferences the material.
        if (batches.Outlines.empty() || batches.Outlines.back().MeshPtr != r->MeshPtr)
            batches.Outlines.push_back({r->MeshPtr, nullptr, nullptr, staging.size(), 0, false});
        batches.Outlines.back().Count++;
        staging.push_back(d);
    }
    // Uploaded once, after all three lists are complete, because every batch refers to a range of
    // this array.
    UploadInstances(staging);
    return batches;
}

// ---- Shadow map ---------------------------------------------------------------------------------

ShadowResult Renderer::Impl::DrawShadowMap(const Environment& env, const FrameBatches& batches,
                                           FrameStats& stats) {
    ShadowResult out;
    // Each early return hands back the default result without touching GL state. SetUpMeshProgram
    // reads On from it to decide whether shadows have any strength.
    if (!env.Shadows || Shadow.Size <= 0 || env.ShadowStrength <= 0.0f) return out;
    // The light's view fits the bounds of every caster.
    glm::vec3 lo(1e30f), hi(-1e30f);
    bool any = false;
    for (auto& r : Opaque) {
        if (!r.CastShadows) continue;
        glm::vec3 bmin = r.MeshPtr->BoundsMin(), bmax = r.MeshPtr->BoundsMax();
        // Each bit of c picks the minimum or maximum of one axis: c = 5 (binary 101) takes max x,
        // min y, max z. All eight corners are transformed because a rotated box can have any of
        // them as its world extreme.
        for (int c = 0; c < 8; ++c) {
            glm::vec3 p((c & 1) ? bmax.x : bmin.x, (c & 2) ? bmax.y : bmin.y, (c & 4) ? bmax.z : bmin.z);
            glm::vec3 w = glm::vec3(r.Instance.Model * glm::vec4(p, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        any = true;
    }
    // Without a caster lo and hi still hold their inverted starting values, which would give a
    // meaningless light view.
    if (!any) return out;
    const glm::vec3 lightDir = LightDirection(env);
    glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal is the radius of a sphere around the box, so the square projection fits
    // from any light direction. Extents of 6, 8 and 0 give a radius of 5. The minimum of 0.5 keeps
    // the projection from collapsing to zero size.
    float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses the z axis instead.
    glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye sits one unit outside the sphere. With a radius of 5 the casters lie between depths
    // 1 and 11, while the far plane is at 40.
    glm::mat4 lightView = glm::lookAt(centre - lightDir * (radius + 1.0f), centre, up);
    // Far reaches well past the casters so floors below them receive shadow.
    glm::mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 2.0f + 30.0f);
    glm::mat4 lightViewProj = lightProj * lightView;
    // Maps clip coordinates from -1..1 to the 0..1 range used for texture lookups and stored
    // depth: -1 becomes 0 and 1 becomes 1.
    glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    out.On = true;
    out.Matrix = bias * lightViewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, Shadow.Fbo);
    glViewport(0, 0, Shadow.Size, Shadow.Size);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so writing must be on before the clear or last frame's depths
    // would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so lit surfaces don't shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE);
    Depth.Use();
    Depth.Set("uViewProj", lightViewProj);
    // Reads the same opaque set as the bounds above. Transparent meshes cast no shadow, whatever
    // their CastShadows says.
    for (auto& b : batches.Opaque)
        if (b.CastShadows) DrawBatch(b, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return out;
}

// ---- Scene --------------------------------------------------------------------------------------

void Renderer::Impl::DrawScene(const SceneView& view, const Environment& env, const ShadowResult& shadow,
                               const FrameBatches& batches, FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, Targets.MsFbo);
    glViewport(0, 0, view.Size.x, view.Size.y);
    // Both masks are opened first because glClear respects them. The stencil must start at 0 for
    // DrawOutlines to tell marked pixels from unmarked ones.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    DrawBackground(env, view.Size, stats);

    // The shadow map stays on unit 1 for the mesh draws. Unit 0 is left active because
    // DrawMeshBatches binds its textures without choosing a unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, Shadow.Texture);
    glActiveTexture(GL_TEXTURE0);
    // Uniforms belong to a program and persist, so both are filled once here and DrawMeshBatches
    // can switch between them freely.
    SetUpMeshProgram(Lit, view, env, shadow);
    SetUpMeshProgram(Unlit, view, env, shadow);

    // DrawBackground leaves depth testing and depth writes off, and opaque meshes need both.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    DrawMeshBatches(batches.Opaque, false, stats);
    // The last batch may have left culling on, and the passes that follow draw flat geometry that
    // could face either way.
    glDisable(GL_CULL_FACE);

    // Depth-tested labels come before the transparent meshes so that those can blend over them.
    DrawGlyphs(view, true, stats);
    DrawOutlines(view, batches.Outlines, stats);

    // Transparent meshes, back to front.
    glDepthMask(GL_FALSE);
    if (!batches.Transparent.empty()) {
        DrawMeshBatches(batches.Transparent, true, stats);
        glDisable(GL_CULL_FACE);
    }
    // These passes rely on depth writes still being off: DrawLines doesn't set the mask itself.
    // Labels without a depth test come last, so they end up on top of everything in the scene.
    DrawLines(view, stats);
    DrawParticles(view, stats);
    DrawGlyphs(view, false, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::Impl::DrawBackground(const Environment& env, glm::ivec2 size, FrameStats& stats) {
    // A vertical gradient behind everything.
    glDisable(GL_DEPTH_TEST);
    // With depth writes off the gradient can't hide anything drawn later. The caller has to turn
    // depth testing and writing back on.
    glDepthMask(GL_FALSE);
    Background.Use();
    Background.Set("uTop", SrgbToLinear(env.BackgroundTop));
    Background.Set("uBottom", SrgbToLinear(env.BackgroundBottom));
    // The cast comes before the division: 1080 by 1920 gives 0.5625, where integer division would
    // give 0.
    Background.Set("uAspect", static_cast<float>(size.x) / size.y);
    glBindVertexArray(EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.DrawCalls++;
}

void Renderer::Impl::SetUpMeshProgram(Program& p, const SceneView& view, const Environment& env,
                                      const ShadowResult& shadow) {
    p.Use();
    p.Set("uViewProj", view.ViewProj);
    p.Set("uTargetSize", glm::vec2(view.Size));
    p.Set("uCameraPos", view.Cam.Position);
    p.Set("uLightDir", -view.LightDir);
    // Colours are converted to linear before the intensity is applied, so doubling the intensity
    // doubles the light.
    p.Set("uLightColor", SrgbToLinear(env.LightColor) * env.LightIntensity);
    p.Set("uAmbSky", SrgbToLinear(env.AmbientSky) * env.AmbientIntensity);
    p.Set("uAmbEquator", SrgbToLinear(env.AmbientEquator) * env.AmbientIntensity);
    p.Set("uAmbGround", SrgbToLinear(env.AmbientGround) * env.AmbientIntensity);
    p.Set("uReflection", env.ReflectionIntensity);
    p.Set("uShadowMatrix", shadow.Matrix);
    // A strength of 0 switches shadows off when no map was drawn this frame, since the texture on
    // unit 1 may then hold old depths.
    p.Set("uShadowStrength", shadow.On ? glm::clamp(env.ShadowStrength, 0.0f, 1.0f) : 0.0f);
    // The size is raised to at least 1 to avoid dividing by zero when there is no shadow map.
    p.Set("uShadowTexel", glm::vec2(1.0f / std::max(Shadow.Size, 1)));
}

void Renderer::Impl::DrawMeshBatches(const std::vector<Batch>& batches, bool transparent, FrameStats& stats) {
    // Null at the start, so the first batch binds its program; after that only a change of program
    // causes a switch.
    Program* current = nullptr;
    for (auto& b : batches) {
        Program& p = b.Mat->Shader == ShaderKind::Unlit ? Unlit : Lit;
        if (&p != current) {
            p.Use();
            current = &p;
        }
        const Material& mat = *b.Mat;
        // Cull and blend state is set for every batch, so none inherits the settings of the one
        // before.
        if (mat.Cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(mat.Cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        if (transparent) {
            glEnable(GL_BLEND);
            // Additive adds the colour scaled by alpha and keeps the full background; otherwise
            // the background is dimmed by one minus alpha.
            if (mat.Blend == BlendMode::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        // An untextured batch binds White, because otherwise it would sample whatever the previous
        // batch left bound.
        glBindTexture(GL_TEXTURE_2D, b.Tex ? b.Tex->Handle() : White->Handle());
        DrawBatch(b, stats);
    }
}

void Renderer::Impl::DrawGlyphs(const SceneView& view, bool depthTested, FrameStats& stats) {
    // DrawScene calls this twice, once for each value of depthTested. Pointers are gathered so
    // that sorting by layer doesn't move the buckets, and equal layers keep their order.
    std::vector<GlyphBucket*> buckets;
    for (auto& b : Glyphs)
        if (b.DepthTest == depthTested && !b.Instances.empty()) buckets.push_back(&b);
    if (buckets.empty()) return;
    std::stable_sort(buckets.begin(), buckets.end(), [](auto* a, auto* b) { return a->Layer < b->Layer; });
    Glyph.Use();
    Glyph.Set("uViewProj", view.ViewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (depthTested) {
        // Labels sit on surfaces: depth-tested without writing depth, pulled slightly towards the camera.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glBindVertexArray(GlyphVao);
    glBindBuffer(GL_ARRAY_BUFFER, GlyphVbo);
    for (auto* b : buckets) {
        auto tex = b->Atlas->Upload();
        // A bucket whose atlas yields no texture is skipped and left out of the statistics.
        if (!tex) continue;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex->Handle());
        // Each bucket replaces the whole buffer, so its instances start at offset 0. Every
        // instance is drawn with six vertices, two triangles for one glyph.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->Instances.size() * sizeof(GlyphInstance)),
                     b->Instances.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b->Instances.size()));
        stats.DrawCalls++;
        stats.Glyphs += static_cast<int>(b->Instances.size());
    }
    // Depth writes are left off, as no later pass in DrawScene writes depth.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::Impl::DrawOutlines(const SceneView& view, const std::vector<Batch>& outlines,
                                  FrameStats& stats) {
    if (outlines.empty()) return;
    // Mark the objects in the stencil, then draw their widened hulls outside the marks.
    glEnable(GL_STENCIL_TEST);
    // Without a depth test, hidden parts are marked and outlined too, so an outline shows through
    // whatever covers its object.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The marking draw must change only the stencil, so colour writes are blocked. Every covered
    // pixel gets the value 1.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    Depth.Use();
    Depth.Set("uViewProj", view.ViewProj);
    for (auto& b : outlines)
        DrawBatch(b, stats);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Passes only where no outlined object was marked. The marks are shared, so overlapping
    // outlined objects get one outline around their joint shape, not lines across each other. The
    // zero write mask below keeps the marks intact meanwhile.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0x00);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Outline.Use();
    Outline.Set("uViewProj", view.ViewProj);
    Outline.Set("uTargetSize", glm::vec2(view.Size));
    for (auto& b : outlines)
        DrawBatch(b, stats);
    glDisable(GL_STENCIL_TEST);
    // Reopened because a closed stencil mask would also block later stencil clears.
    glStencilMask(0xFF);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::Impl::DrawLines(const SceneView& view, FrameStats& stats) {
    if (LineRanges.empty()) return;
    // Only the ranges are reordered. Each carries its own First and Count, so the vertices stay in
    // place and are uploaded once for all lines.
    std::stable_sort(LineRanges.begin(), LineRanges.end(),
                     [](auto& a, auto& b) { return a.Layer < b.Layer; });
    Line.Use();
    Line.Set("uViewProj", view.ViewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(LineVao);
    glBindBuffer(GL_ARRAY_BUFFER, LineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(LineVertices.size() * sizeof(LineVertex)),
                 LineVertices.data(), GL_STREAM_DRAW);
    for (auto& r : LineRanges) {
        if (r.DepthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.First), static_cast<GLsizei>(r.Count));
        stats.DrawCalls++;
    }
    stats.Lines = static_cast<int>(LineRanges.size());
    // The last range may have turned the depth test off.
    glEnable(GL_DEPTH_TEST);
}

void Renderer::Impl::DrawParticles(const SceneView& view, FrameStats& stats) {
    if (ParticleViews.empty()) return;
    // One premultiplied draw, sorted back to front.
    const Camera& cam = view.Cam;
    auto& views = ParticleViews;
    glm::vec3 fwd = cam.Forward();
    std::vector<float> depth(views.size());
    // Depth is the distance along the camera's forward axis, not the straight distance, so it can
    // be compared with the near plane. Particles behind the camera get negative values.
    for (size_t i = 0; i < views.size(); ++i)
        depth[i] = glm::dot(views[i].Position - cam.Position, fwd);
    std::vector<uint32_t> pord(views.size());
    std::iota(pord.begin(), pord.end(), 0u);
    // Sorting indices by a precomputed depth avoids moving the particle views and repeating the
    // dot product in each comparison.
    std::sort(pord.begin(), pord.end(), [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
    auto& ps = ParticleStaging;
    ps.clear();
    ps.reserve(views.size());
    for (uint32_t i : pord) {
        const ParticleView& v = views[i];
        // Drops particles whose centre is behind the camera or before the near plane. The draw and
        // the statistics therefore use ps.size(), which can be smaller than the number of views.
        if (depth[i] < cam.NearClip) continue;
        ps.push_back({glm::vec4(v.Position, v.Size), v.Color, glm::vec4(v.Velocity, v.Stretch),
                      glm::vec4(v.Rotation, static_cast<float>(v.Sprite), v.FlipScale,
                                v.Blend == ParticleBlend::Additive ? 1.0f : 0.0f)});
    }
    if (ps.empty()) return;
    Particle.Use();
    Particle.Set("uViewProj", view.ViewProj);
    Particle.Set("uCamRight", cam.Right());
    Particle.Set("uCamUp", cam.Up());
    Particle.Set("uCamPos", cam.Position);
    glEnable(GL_BLEND);
    // With these factors a fragment of alpha 0 purely adds its colour and one of alpha 1 replaces
    // the background. Additive and ordinary particles can thus share one sorted draw instead of
    // being split by blend mode.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(ParticleVao);
    glBindBuffer(GL_ARRAY_BUFFER, ParticleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ps.size() * sizeof(ParticleInstance)), ps.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ps.size()));
    stats.DrawCalls++;
    stats.Particles = static_cast<int>(ps.size());
}

// ---- Resolve, bloom, composite ------------------------------------------------------------------

void Renderer::Impl::ResolveScene() {
    // DrawBloom and Composite both sample Targets.Scene.Texture, so this must run before them.
    // Only colour is copied, at equal size; depth and stencil stay behind.
    const glm::ivec2 size = Targets.Size;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Targets.MsFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Targets.Scene.Fbo);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

BloomResult Renderer::Impl::DrawBloom(const BloomSettings& bloom, FrameStats& stats) {
    BloomResult out;
    // Gives Composite a valid texture to bind even when bloom is skipped.
    out.Texture = White->Handle();
    glBindVertexArray(EmptyVao);
    auto& down = Targets.BloomDown;
    auto& up = Targets.BloomUp;
    // Written as a negated comparison so that a NaN intensity also skips the bloom.
    if (!bloom.Enabled || !(bloom.Intensity > 0.0f) || down.empty()) return out;
    // The glow's reach follows the diffusion independent of resolution: each step of diffusion adds one
    // level of the pyramid, the fraction widens the last upsampling filter.
    glm::ivec2 half = down[0].Size;
    // For a half size of 540 by 960 and a diffusion of 7, log2(960) is about 9.91, so logh is
    // 6.91. That gives 6 levels, if the pyramid has that many, and a sample scale of 0.5 + 0.91 =
    // 1.41.
    float logh = std::log2(static_cast<float>(std::max(half.x, half.y))) +
                 std::min(std::max(bloom.Diffusion, 1.0f), 10.0f) - 10.0f;
    int loghI = static_cast<int>(std::floor(logh));
    // At least one level is used, even when a small target makes loghI zero or negative. The
    // sample scale uses the unclamped loghI, so it stays from 0.5 up to 1.5.
    int iterations = std::clamp(loghI, 1, static_cast<int>(down.size()));
    out.SampleScale = 0.5f + logh - static_cast<float>(loghI);
    // The small floor avoids dividing by zero in 0.25 / knee. A threshold of 1 with a soft knee of
    // 0.5 gives a knee of 0.5 and the vector (1, 0.5, 1, 0.5).
    float knee = std::max(bloom.Threshold * std::clamp(bloom.SoftKnee, 0.0f, 1.0f), 1e-5f);
    Prefilter.Use();
    Prefilter.Set("uTexel", 1.0f / glm::vec2(Targets.Size));
    Prefilter.Set("uThreshold",
                  glm::vec4(bloom.Threshold, bloom.Threshold - knee, knee * 2.0f, 0.25f / knee));
    Prefilter.Set("uClamp", std::max(bloom.Clamp, 0.01f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Targets.Scene.Texture);
    DrawFullscreen(down[0], stats);
    Down.Use();
    // Each level is filtered from the one before, so uTexel is taken from the source level's size,
    // not the target's. With one iteration the loop is skipped.
    for (int i = 1; i < iterations; ++i) {
        Down.Set("uTexel", 1.0f / glm::vec2(down[i - 1].Size));
        glBindTexture(GL_TEXTURE_2D, down[i - 1].Texture);
        DrawFullscreen(down[i], stats);
    }
    Up.Use();
    Up.Set("uSampleScale", out.SampleScale);
    // Climbs back from the smallest level used. Each step combines the glow so far on unit 0 with
    // the downsampled level of the target's size on unit 1. Six iterations run i from 4 to 0 and
    // end in up[0]; with one, down[0] itself is the result.
    GLuint last = down[iterations - 1].Texture;
    glm::ivec2 lastSize = down[iterations - 1].Size;
    for (int i = iterations - 2; i >= 0; --i) {
        Up.Set("uTexel", 1.0f / glm::vec2(lastSize));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, down[i].Texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, last);
        DrawFullscreen(up[i], stats);
        last = up[i].Texture;
        lastSize = up[i].Size;
    }
    out.On = true;
    out.Texture = last;
    out.TextureSize = lastSize;
    return out;
}

void Renderer::Impl::Composite(const BloomResult& glow, const BloomSettings& bloom, const Environment& env,
                               FrameStats& stats) {
    const glm::ivec2 size = Targets.Size;
    glBindVertexArray(EmptyVao);
    CompositeProg.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glow.Texture);
    // The texel size describes the glow texture, not the output. Without bloom TextureSize isn't
    // set by DrawBloom, so a fixed value stands in and avoids dividing by it.
    CompositeProg.Set("uTexel", glow.On ? 1.0f / glm::vec2(glow.TextureSize) : glm::vec2(1.0f));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, Targets.Scene.Texture);
    glActiveTexture(GL_TEXTURE0);
    CompositeProg.Set("uBloomOn", glow.On ? 1.0f : 0.0f);
    CompositeProg.Set("uBloomIntensity", bloom.Intensity);
    CompositeProg.Set("uBloomTint", SrgbToLinear(bloom.Tint));
    // The same fractional scale as in the upsampling steps, so the final enlargement of the glow
    // continues their filter width.
    CompositeProg.Set("uSampleScale", glow.SampleScale);
    CompositeProg.Set("uExposure", env.Exposure);
    CompositeProg.Set("uVignette", glm::clamp(env.Vignette, 0.0f, 1.0f));
    CompositeProg.Set("uAspect", static_cast<float>(size.x) / size.y);
    DrawFullscreen(Targets.Output, stats);
}

} // namespace Engine::Render
