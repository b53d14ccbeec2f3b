#pragma once
// The lobby's content page: the packs of picture levels and, once a pack is chosen, its levels.
//
//   created           the back button shows the pack list, the like button likes the chosen pack; one
//                     entry per pack of ContentParameters (contentPackPrefab under contentsRoot); a
//                     pack entry's press shows that pack's levels
//   ShowPackLevels    the level view: the entries of levelsRoot are replaced by one per playable level
//                     (locked, available or completed, with the crowns of each), scrolled to the top;
//                     an available level's press starts it (ContentManager::RunLevel)
//   Start             the player panel shows the player's figures (PlayerInfoPanelUI::Initialize(false))
//   Restore           the lobby coming back from a picture level: the player panel animates from the
//                     points before the level (Initialize(true)); on the next frame the pack's levels,
//                     on the frame after the list scrolled so the level played is as near the middle
//                     of the view as the list allows
//   Refresh           the packs' progress changed behind the page's back (the debug menu): every pack
//                     entry is filled again and an open level view is rebuilt for its pack
// Exactly one of the two views is shown. The page follows the lobby's page contract
// (game/ui/lobby/LobbyTabs.h): it lives as long as its lobby and is shown and hidden by its tab.
// Main thread only.
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/ranks/ui/PlayerInfoPanelUI.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/lobby/LobbyTabs.h"

#include <vector>

namespace Orvane::Content {
class ContentPackUI;
class ContentLevelUI;
} // namespace Orvane::Content

namespace Orvane::UI::Lobby::Pages {

class LobbyContentPage : public LobbyPageBase, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(LobbyContentPage)
public:
    static void Describe(Engine::Fields<LobbyContentPage>& f) {
        f.Field("packsView", &LobbyContentPage::packsView)
            .Field("levelsView", &LobbyContentPage::levelsView)
            .Field("contentPackPrefab", &LobbyContentPage::contentPackPrefab)
            .Field("contentsRoot", &LobbyContentPage::contentsRoot)
            .Field("contentLevelPrefab", &LobbyContentPage::contentLevelPrefab)
            .Field("levelsRoot", &LobbyContentPage::levelsRoot)
            .Field("backButton", &LobbyContentPage::backButton)
            .Field("likeButton", &LobbyContentPage::likeButton)
            .Field("likedState", &LobbyContentPage::likedState)
            .Field("packTitleText", &LobbyContentPage::packTitleText)
            .Field("levelsScrollView", &LobbyContentPage::levelsScrollView)
            .Field("playerInfoPanel", &LobbyContentPage::playerInfoPanel);
    }

    /// Reopens the page on a pack and a level (the lobby coming back after a picture level).
    void Restore(int packID, int levelIndex);
    void ShowPacksView();
    void ShowLevelsView();
    /// The level view of a pack.
    void ShowPackLevels(int packID);
    /// Fills the pack entries again from the saved state, and the level view when it is open.
    void Refresh();

    bool IsLevelsViewShown() const;
    int SelectedPackID() const { return selectedPackID; }
    const std::vector<Engine::Ref<Content::ContentPackUI>>& SpawnedPacks() const { return spawnedPacks; }
    const std::vector<Engine::Ref<Content::ContentLevelUI>>& SpawnedLevels() const { return spawnedLevels; }
    ButtonUI* BackButton() const { return backButton.Get(); }
    ButtonUI* LikeButton() const { return likeButton.Get(); }
    Engine::UI::ScrollRect* LevelsScrollView() const { return levelsScrollView.Get(); }
    Ranks::PlayerInfoPanelUI* PlayerInfoPanel() const { return playerInfoPanel.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnLikeClicked();
    void ScrollToLevel(int levelIndex);

    Engine::Ref<Engine::GameObject> packsView;
    Engine::Ref<Engine::GameObject> levelsView;
    Engine::Asset<Engine::Template> contentPackPrefab;
    Engine::Ref<Engine::Transform> contentsRoot;
    Engine::Asset<Engine::Template> contentLevelPrefab;
    Engine::Ref<Engine::Transform> levelsRoot;
    Engine::Ref<ButtonUI> backButton;
    Engine::Ref<ButtonUI> likeButton;
    Engine::Ref<Engine::GameObject> likedState;
    Engine::Ref<Engine::UI::Label> packTitleText;
    Engine::Ref<Engine::UI::ScrollRect> levelsScrollView;
    Engine::Ref<Ranks::PlayerInfoPanelUI> playerInfoPanel;

    int selectedPackID = -1;
    std::vector<Engine::Ref<Content::ContentPackUI>> spawnedPacks;
    std::vector<Engine::Ref<Content::ContentLevelUI>> spawnedLevels;
    // Restore's two deferred steps: frames still to wait before showing and before scrolling.
    int restorePackID = -1;
    int restoreLevelIndex = -1;
    int restoreStep = 0;
};

} // namespace Orvane::UI::Lobby::Pages
