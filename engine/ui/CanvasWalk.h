#pragma once
// The graphics of every active canvas in draw order, with what their parents
// give them: canvas-group alpha and raycast blocking, grey-out, clipping and
// whether their canvas takes pointer input. The draw list and the pointer
// raycaster both read this walk (the raycaster backwards).
#include "engine/ui/Rect.h"

#include <vector>

namespace Engine::UI {

class Graphic;
class Canvas;

struct WalkEntry {
    Graphic* graphic = nullptr;
    Canvas* drawRoot = nullptr;
    float alpha = 1;
    float grey = 0;
    bool blocksRaycasts = true;
    bool raycasterOn = true;
    bool clipped = false;
    Rect clip; ///< screen pixels
    Rect rect; ///< the graphic's rectangle in its local space (UI units)
};

/// Appends every enabled graphic of every active canvas, bottom-most first.
void WalkCanvases(std::vector<WalkEntry>& out);

} // namespace Engine::UI
