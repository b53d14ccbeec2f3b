/*
 * Hands out one process-wide list for each kind of rendering component. An accessor builds its
 * list on the first call and returns that same list from then on, so components can register
 * without depending on the order in which static objects are initialised.
 */
#include "engine/render/RenderRegistry.h"

namespace Engine {

namespace Detail {
// The lists are never freed: a component that outlives static destruction can still leave its list.
RenderList<Camera>& Cameras() {
    // Only the reference is static, and a reference has no destructor to run at exit.
    static RenderList<Camera>& list = *new RenderList<Camera>;
    return list;
}
RenderList<MeshRenderer>& MeshRenderers() {
    static RenderList<MeshRenderer>& list = *new RenderList<MeshRenderer>;
    return list;
}
RenderList<LineRenderer>& LineRenderers() {
    static RenderList<LineRenderer>& list = *new RenderList<LineRenderer>;
    return list;
}
RenderList<TextLabel3D>& TextLabels() {
    static RenderList<TextLabel3D>& list = *new RenderList<TextLabel3D>;
    return list;
}
RenderList<Light>& Lights() {
    static RenderList<Light>& list = *new RenderList<Light>;
    return list;
}
RenderList<RenderEnvironment>& Environments() {
    static RenderList<RenderEnvironment>& list = *new RenderList<RenderEnvironment>;
    return list;
}
RenderList<ParticleEffect>& ParticleEffects() {
    static RenderList<ParticleEffect>& list = *new RenderList<ParticleEffect>;
    return list;
}
} // namespace Detail

} // namespace Engine
