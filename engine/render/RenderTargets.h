#pragma once
// Internal: the GL images the 3D renderer draws into.
//
// - FrameTargets: what one frame of a given size needs: the multisampled scene (colour with depth and
//   stencil), the resolved HDR scene, the RGBA8 output image and the bloom pyramid (half size down to a
//   few pixels, one down and one up level per step). Ensure remakes them only when the size changes.
// - ShadowMap: one square depth texture compared in the shader (sampler2DShadow), made once.
//
// Both need the renderer's context current; Release frees what was made and may be called again.
#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <vector>

namespace Engine::Render::Detail {

/// A colour texture and the framebuffer that draws into it.
struct RenderTarget {
    GLuint Fbo = 0;
    GLuint Texture = 0;
    glm::ivec2 Size{0};
};

/// A linear-filtered, edge-clamped colour target of `size` texels.
RenderTarget MakeTarget(glm::ivec2 size, GLenum internalFormat, GLenum format, GLenum type);
void FreeTarget(RenderTarget& target);

struct FrameTargets {
    /// Colour format of the scene and bloom images (GL_RGBA16F, or GL_RGBA8 without float targets).
    GLenum SceneFormat = GL_RGBA16F;
    /// MSAA samples of the scene image.
    int Samples = 1;

    glm::ivec2 Size{0};
    GLuint MsFbo = 0, MsColor = 0, MsDepth = 0;
    /// The resolved HDR picture and the final RGBA8 picture.
    RenderTarget Scene, Output;
    std::vector<RenderTarget> BloomDown, BloomUp;

    /// Makes the targets for `size` (at least 1 x 1) unless they already have that size.
    void Ensure(glm::ivec2 size);
    void Release();
};

struct ShadowMap {
    GLuint Fbo = 0, Texture = 0;
    /// Texels per side; 0 when the device cannot draw into it (shadows stay off).
    int Size = 0;

    /// Makes a `size` x `size` depth target; a log line and Size 0 when the framebuffer is incomplete.
    void Create(int size);
    void Release();
};

} // namespace Engine::Render::Detail
