#pragma once
// Two layout helpers.
//
// CenteredGridLayoutGroup is the engine's grid layout with one change: the incomplete last line is laid
// out as a block of its own cells, so under a centred alignment it sits centred (7 cells in 3 fixed
// columns: two full rows and the seventh cell under the middle column). For a horizontal start axis the
// last row gets its own x offset; for a vertical start axis the last column gets its own y offset. A
// start corner on the right (or at the bottom) mirrors the last line within its own cells.
// Everything else (cell size, spacing, padding, start corner and axis, alignment, constraint) is the
// grid's. Units are UI units. It lives in no namespace.
//
// SafeAreaUI (namespace SafeAreaUI) sets its rectangle's anchors to the device's safe area in
// normalised screen coordinates once, before its first frame; a later change of the safe area is not
// followed (the engine's SafeAreaFitter follows it every frame). Its parent should cover the screen.
#include "engine/ui/Layout.h"

class CenteredGridLayoutGroup : public Engine::UI::GridLayoutGroup {
    ENGINE_COMPONENT(CenteredGridLayoutGroup)
public:
    static void Describe(Engine::Fields<CenteredGridLayoutGroup>& f) {
        f.Base<Engine::UI::GridLayoutGroup>();
    }

protected:
    void SetCellsAlongAxis(int axis) override;
};

namespace SafeAreaUI {

class SafeAreaUI : public Engine::Component {
    ENGINE_COMPONENT(SafeAreaUI)
public:
    /// Sets the anchors to the safe area now.
    void Apply();
    void Start() override { Apply(); }
};

} // namespace SafeAreaUI
