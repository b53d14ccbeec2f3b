#pragma once
// Rendering components: what a scene object shows. The RenderSystem (RenderSystem.h) draws every enabled
// one each frame through the GL renderer; in headless runs they keep all their CPU state (fields,
// overrides, camera maths, text, effects) and nothing is drawn. Everything here runs on the main thread.
// One header per component, each with its own rules:
//
// - Camera (components/Camera.h): the view; Camera::Main(), screen and viewport conversions, rays.
// - Renderer (components/Renderer.h): the base of the two below: material by resource path, per-object
//   overrides of its named properties, draw order.
// - MeshRenderer (components/MeshRenderer.h): a named mesh, drawn instanced with its equals.
// - Outline (components/Outline.h): an outline around the silhouette of the object's MeshRenderer.
// - LineRenderer (components/LineRenderer.h): a strip through points, dashed or solid.
// - TextLabel3D (components/TextLabel3D.h): text in the world (the numbers on cubes).
// - Light and RenderEnvironment (components/Light.h, components/RenderEnvironment.h): the sunlight,
//   ambient, background, exposure and bloom; the last enabled one of each is used.
// - ParticleEffect (components/ParticleEffect.h): plays a named effect where its object is.
//
// Include this header to get them all.
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/Outline.h"
#include "engine/render/components/ParticleEffect.h"
#include "engine/render/components/RenderEnvironment.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/components/TextLabel3D.h"
