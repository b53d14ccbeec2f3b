#pragma once
// The announcement of a newly opened lobby system (template "Screens/NewMetaSystemScreen"), shown by
// the lobby queue through MetaSystemsController's presenter: the system's name, a line of what it is
// for and its icon, which then flies to the lobby button that opens the system.
//
//   Show(parameters)   the base show; with a NewMetaSystemScreen::Parameters the name, the line and the
//                      icon (the sprite, or the system's emoji when it has none); shown without one it
//                      is reported and hides again once it has appeared
//   shown              showSound plays; after showDuration seconds of game time, or at once when the
//                      player presses the OK button, the flight starts (once):
//                        the fading part's alpha -> 0 over 0.25 s,
//                        the icon's scale -> 0.5 over MovementDuration,
//                        the icon -> the target button over MovementDuration, InOut-quadratic;
//                      when the move ends the screen hides
// The target is the world position of the lobby button of the system: the battle page's daily
// rewards, achievements, daily quests or battle pass button, or the talents, balls or content tab;
// the world origin without a lobby (or for an unknown type). A system whose button does not exist yet
// still gets its announcement: the icon flies to where the button will be. Main thread only.
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/audio/SoundConfig.h"
#include "game/meta/MetaSystemsParameters.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <glm/vec3.hpp>

namespace Orvane::UI {

class NewMetaSystemScreen : public ScreenBase {
    ENGINE_COMPONENT(NewMetaSystemScreen)
public:
    /// Seconds of the icon's flight.
    static constexpr float MovementDuration = 1.0f;
    /// Seconds of the fade of everything but the icon.
    static constexpr float FadeDuration = 0.25f;

    struct Parameters : ScreenParameters {
        MetaSystems::MetaSystemInfo MetaSystem;
    };

    static void Describe(Engine::Fields<NewMetaSystemScreen>& f) {
        f.Field("nameText", &NewMetaSystemScreen::nameText)
            .Field("descriptionText", &NewMetaSystemScreen::descriptionText)
            .Field("icon", &NewMetaSystemScreen::icon)
            .Field("iconGlyph", &NewMetaSystemScreen::iconGlyph)
            .Field("fadingCanvasGroup", &NewMetaSystemScreen::fadingCanvasGroup)
            .Field("okButton", &NewMetaSystemScreen::okButton)
            .Field("showDuration", &NewMetaSystemScreen::showDuration)
            .Field("showSound", &NewMetaSystemScreen::showSound);
    }

    /// Shows the announcement of `info` (the meta-system controller's presenter).
    static void Present(const MetaSystems::MetaSystemInfo& info);
    /// Where the icon of `type` flies: the world position of its lobby button, or the origin.
    static glm::vec3 GetButtonPosition(MetaSystems::EMetaSystemType type);

    const MetaSystems::MetaSystemInfo* MetaSystem() const {
        return parameters ? &parameters->MetaSystem : nullptr;
    }
    /// True once the icon has started to fly.
    bool IsFlying() const { return flying; }
    Engine::UI::Image* Icon() const { return icon.Get(); }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void OnScreenShown() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void StartFlight();

    Engine::Ref<Engine::UI::Label> nameText;
    Engine::Ref<Engine::UI::Label> descriptionText;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Label> iconGlyph;
    Engine::Ref<Engine::UI::CanvasGroup> fadingCanvasGroup;
    Engine::Ref<ButtonUI> okButton;
    float showDuration = 2.0f;
    Audio::SoundID showSound;
    std::shared_ptr<Parameters> parameters;
    Engine::TweenHandle delay;
    bool flying = false;
};

} // namespace Orvane::UI
