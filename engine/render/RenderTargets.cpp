/*
 * Allocates and frees the framebuffers, textures and renderbuffers behind a frame and its shadow
 * map. FrameTargets builds its set through Ensure and tears it down through Release, with
 * MakeTarget and FreeTarget handling the plain colour images; ShadowMap manages its own pair. Zero
 * marks a name or size as not made, which is what lets Release run twice. Ensure and Create finish
 * with framebuffer 0 bound, so callers must bind the target they want afterwards.
 */
#include "engine/render/RenderTargets.h"

#include "engine/core/Log.h"

namespace Engine::Render::Detail {

// Leaves the new texture and framebuffer bound; the caller restores the binding.
RenderTarget MakeTarget(glm::ivec2 size, GLenum internalFormat, GLenum format, GLenum type) {
    RenderTarget t;
    t.Size = size;
    glGenTextures(1, &t.Texture);
    glBindTexture(GL_TEXTURE_2D, t.Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size.x, size.y, 0, format, type, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.Texture, 0);
    return t;
}

void FreeTarget(RenderTarget& t) {
    if (t.Fbo) glDeleteFramebuffers(1, &t.Fbo);
    if (t.Texture) glDeleteTextures(1, &t.Texture);
    t = RenderTarget{};
}

void FrameTargets::Release() {
    if (MsFbo) glDeleteFramebuffers(1, &MsFbo);
    if (MsColor) glDeleteRenderbuffers(1, &MsColor);
    if (MsDepth) glDeleteRenderbuffers(1, &MsDepth);
    MsFbo = MsColor = MsDepth = 0;
    FreeTarget(Scene);
    FreeTarget(Output);
    for (auto& t : BloomDown)
        FreeTarget(t);
    for (auto& t : BloomUp)
        FreeTarget(t);
    BloomDown.clear();
    BloomUp.clear();
    // Ensure never asks for less than 1 x 1, so a zero size forces the next call to rebuild.
    Size = glm::ivec2(0);
}

void FrameTargets::Ensure(glm::ivec2 size) {
    // Clamped before the comparison, so a 0 x 0 window settles on 1 x 1 targets instead of
    // remaking them each call.
    size = glm::max(size, glm::ivec2(1));
    // Only the size is compared: after changing SceneFormat or Samples, call Release first or the
    // old images stay.
    if (size == Size) return;
    Release();
    Size = size;
    GLenum type = SceneFormat == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;

    glGenFramebuffers(1, &MsFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, MsFbo);
    glGenRenderbuffers(1, &MsColor);
    glBindRenderbuffer(GL_RENDERBUFFER, MsColor);
    // Colour and depth need the same sample count for the framebuffer to be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, SceneFormat, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, MsColor);
    glGenRenderbuffers(1, &MsDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, MsDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, MsDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("renderer: scene target {}x{} ({} samples) is incomplete", size.x, size.y, Samples);

    Scene = MakeTarget(size, SceneFormat, GL_RGBA, type);
    Output = MakeTarget(size, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);

    // Bloom pyramid from half resolution down to a few pixels.
    glm::ivec2 s = glm::max(size / 2, glm::ivec2(1));
    // For 1920 x 1080 the levels run from 960 x 540 down to 3 x 2, nine in all; the cap of 12
    // bounds very large sizes.
    for (int i = 0; i < 12; ++i) {
        BloomDown.push_back(MakeTarget(s, SceneFormat, GL_RGBA, type));
        BloomUp.push_back(MakeTarget(s, SceneFormat, GL_RGBA, type));
        if (s.x <= 2 || s.y <= 2) break;
        s = glm::max(s / 2, glm::ivec2(1));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Overwrites the stored names without freeing them, so call Release before making the map again.
void ShadowMap::Create(int size) {
    Size = size;
    glGenTextures(1, &Texture);
    glBindTexture(GL_TEXTURE_2D, Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, Size, Size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of a depth comparison, passing where the reference is no
    // deeper than the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, Texture, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are both turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warn("renderer: shadow map target incomplete, shadows off");
        // The GL names are kept, so Release can still free them.
        Size = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::Release() {
    if (Fbo) glDeleteFramebuffers(1, &Fbo);
    if (Texture) glDeleteTextures(1, &Texture);
    Fbo = Texture = 0;
    Size = 0;
}

} // namespace Engine::Render::Detail
