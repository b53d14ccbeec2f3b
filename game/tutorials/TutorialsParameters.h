#pragma once
// The look of the tutorials (assets/Parameters/TutorialsParameters.json).
//
// `backgroundColor` is the darkening layer laid over the screen while a control is highlighted;
// `tutorialArrowPrefab` the template of the arrow that points at the highlighted control (a
// TutorialArrow at its root); `mergeBallsTutorialPrefab` the hand that shows how two balls are merged
// (a TutorialMergeHand at its root). `liftSortingOrder` is how far above the screen's own canvas the
// highlighted control is drawn, and `backgroundOverhang` how far (UI units) the darkening layer reaches
// past every edge of its screen, so nothing peeks out at the borders while the screen animates.
#include "engine/core/Color.h"
#include "engine/scene/Template.h"
#include "game/core/StaticConfigAsset.h"

namespace Orvane::Tutorials {

class TutorialsParameters : public StaticConfigAsset<TutorialsParameters> {
public:
    ORVANE_ASSET_NAME(TutorialsParameters)

    const Engine::Color& BackgroundColor() const { return backgroundColor; }
    const Engine::Asset<Engine::Template>& TutorialArrowPrefab() const { return tutorialArrowPrefab; }
    const Engine::Asset<Engine::Template>& MergeBallsTutorialPrefab() const {
        return mergeBallsTutorialPrefab;
    }
    int LiftSortingOrder() const { return liftSortingOrder; }
    float BackgroundOverhang() const { return backgroundOverhang; }

    static void Describe(Engine::Fields<TutorialsParameters>& f) {
        f.Field("backgroundColor", &TutorialsParameters::backgroundColor)
            .Field("tutorialArrowPrefab", &TutorialsParameters::tutorialArrowPrefab)
            .Field("mergeBallsTutorialPrefab", &TutorialsParameters::mergeBallsTutorialPrefab)
            .Field("liftSortingOrder", &TutorialsParameters::liftSortingOrder)
            .Field("backgroundOverhang", &TutorialsParameters::backgroundOverhang);
    }

private:
    Engine::Color backgroundColor{0.0f, 0.0f, 0.0f, 0.7f};
    Engine::Asset<Engine::Template> tutorialArrowPrefab;
    Engine::Asset<Engine::Template> mergeBallsTutorialPrefab;
    int liftSortingOrder = 5;
    float backgroundOverhang = 200.0f;
};

} // namespace Orvane::Tutorials
