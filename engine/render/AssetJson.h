#pragma once
// Internal: the render assets (materials, particle effects) are hand-written JSON read field by field
// through the engine's one JSON reader (engine/core/Json.h): every problem is logged once as
// "<file>: <json pointer>: <what>", and the caller gets the default it passed in.
#include "engine/core/Json.h"

namespace Engine::Render::Detail {

using JsonFields = Engine::JsonFields;

} // namespace Engine::Render::Detail
