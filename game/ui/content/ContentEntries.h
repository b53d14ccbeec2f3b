#pragma once
// The two entries of the content page: a pack of the pack list and a level of a pack's level list.
//
// ContentPackUI::SetData(pack) fills the entry: title, picture, plays (short form), likes (short form,
// the player's like counted) and the like marker. An unlocked pack shows its progress (bar and
// progressTextFormat with the percentage) or, when completed, its completed state and background; a
// locked one shows the lock, the purchase button with its price (clickable only while the gems cover
// it, refreshed on every currency change) and its own button does not click. Purchase goes through
// ContentManager::PurchaseContentPack and unlocks the entry only when the gems were spent; the entry
// follows ContentPackLikeSwitched of its pack.
//
// ContentLevelUI::SetData(level, index) shows the name and the picture; SetAvailable(false) locks and
// greys it and hides the crown reward; SetAvailable(true) shows RanksParameters.crownReward;
// SetCompleted(true) (after availability) shows the completed look and crownReplayReward.
// Main thread only.
#include "engine/core/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "game/core/Event.h"
#include "game/progress/Currencies.h"
#include "game/ui/ButtonUI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Content {

struct ContentPackConfig;
struct ContentLevelInfo;

class ContentPackUI : public Engine::Component {
    ENGINE_COMPONENT(ContentPackUI)
public:
    static void Describe(Engine::Fields<ContentPackUI>& f) {
        f.Field("button", &ContentPackUI::button)
            .Field("titleText", &ContentPackUI::titleText)
            .Field("icon", &ContentPackUI::icon)
            .Field("lockedOverlay", &ContentPackUI::lockedOverlay)
            .Field("purchaseButton", &ContentPackUI::purchaseButton)
            .Field("priceTexts", &ContentPackUI::priceTexts)
            .Field("likedState", &ContentPackUI::likedState)
            .Field("progressObject", &ContentPackUI::progressObject)
            .Field("progressBar", &ContentPackUI::progressBar)
            .Field("progressText", &ContentPackUI::progressText)
            .Field("progressTextFormat", &ContentPackUI::progressTextFormat)
            .Field("completedState", &ContentPackUI::completedState)
            .Field("background", &ContentPackUI::background)
            .Field("completedColor", &ContentPackUI::completedColor)
            .Field("likesText", &ContentPackUI::likesText)
            .Field("playsText", &ContentPackUI::playsText);
    }

    /// The entry was pressed (an unlocked pack).
    Event<int32_t> Clicked;

    UI::ButtonUI* Button() const { return button.Get(); }
    UI::ButtonUI* PurchaseButton() const { return purchaseButton.Get(); }
    int32_t PackID() const { return packID; }
    bool IsLocked() const;
    const std::string& LikesLabel() const;
    const std::string& ProgressLabel() const;
    float ProgressValue() const;

    /// Fills the entry from a pack.
    void SetData(const ContentPackConfig& config);
    void UpdatePrice();
    void UpdateLikes();
    void UpdateLikeState();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnPurchaseClicked();
    void OnCurrencyChanged(ECurrencyType currency);
    void OnLikeSwitched(int id);

    Engine::Ref<UI::ButtonUI> button;
    Engine::Ref<Engine::UI::Label> titleText;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::GameObject> lockedOverlay;
    Engine::Ref<UI::ButtonUI> purchaseButton;
    std::vector<Engine::Ref<Engine::UI::Label>> priceTexts;
    Engine::Ref<Engine::GameObject> likedState;
    Engine::Ref<Engine::GameObject> progressObject;
    Engine::Ref<Engine::UI::Slider> progressBar;
    Engine::Ref<Engine::UI::Label> progressText;
    std::string progressTextFormat = "content_progress";
    Engine::Ref<Engine::GameObject> completedState;
    Engine::Ref<Engine::UI::Image> background;
    Engine::Color completedColor = Engine::Color(0.18f, 0.45f, 0.3f, 1.0f);
    Engine::Ref<Engine::UI::Label> likesText;
    Engine::Ref<Engine::UI::Label> playsText;
    int32_t packID = 0;
};

class ContentLevelUI : public Engine::Component {
    ENGINE_COMPONENT(ContentLevelUI)
public:
    static void Describe(Engine::Fields<ContentLevelUI>& f) {
        f.Field("button", &ContentLevelUI::button)
            .Field("titleText", &ContentLevelUI::titleText)
            .Field("icon", &ContentLevelUI::icon)
            .Field("lockedOverlay", &ContentLevelUI::lockedOverlay)
            .Field("completedState", &ContentLevelUI::completedState)
            .Field("grayscales", &ContentLevelUI::grayscales)
            .Field("backgroundImage", &ContentLevelUI::backgroundImage)
            .Field("completedColor", &ContentLevelUI::completedColor)
            .Field("frameObject", &ContentLevelUI::frameObject)
            .Field("rewardGroup", &ContentLevelUI::rewardGroup)
            .Field("rewardValueText", &ContentLevelUI::rewardValueText);
    }

    /// The entry was pressed (an available level).
    Event<int32_t> Clicked;

    UI::ButtonUI* Button() const { return button.Get(); }
    int32_t Index() const { return index; }
    bool IsAvailable() const { return available; }
    bool IsCompleted() const { return completed; }
    /// The crown reward shown ("" while hidden).
    std::string RewardLabel() const;

    void SetData(const ContentLevelInfo& config, int32_t levelIndex);
    void SetAvailable(bool value);
    void SetCompleted(bool value);

    void Awake() override;

private:
    Engine::Ref<UI::ButtonUI> button;
    Engine::Ref<Engine::UI::Label> titleText;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::GameObject> lockedOverlay;
    Engine::Ref<Engine::GameObject> completedState;
    std::vector<Engine::Ref<Engine::UI::Grayscale>> grayscales;
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Color completedColor = Engine::Color(0.18f, 0.45f, 0.3f, 1.0f);
    Engine::Ref<Engine::GameObject> frameObject;
    Engine::Ref<Engine::GameObject> rewardGroup;
    Engine::Ref<Engine::UI::Label> rewardValueText;
    int32_t index = 0;
    bool available = false;
    bool completed = false;
};

} // namespace Orvane::Content
