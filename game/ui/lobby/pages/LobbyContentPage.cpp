/*
 * Lists the content packs and, for a chosen pack, its levels, by instantiating one template entry
 * per item and wiring its press back to the page. Awake fills the pack list; ShowPackLevels throws
 * the level list away and builds it anew each time it runs. Selecting, refreshing and restoring
 * all lead into that method, and selectedPackID remembers its last successful pack for the like
 * button and Refresh. Restore itself builds no list: it stores a target, and Update carries it out
 * over two frames, so that the scroll comes after the new entries have been laid out.
 */
#include "game/ui/lobby/pages/LobbyContentPage.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/Global.h"
#include "game/ranks/ui/PlayerInfoPanelUI.h"
#include "game/ui/content/ContentEntries.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyContentPage);

namespace Orvane::UI::Lobby::Pages {

using Content::ContentLevelUI;
using Content::ContentPackUI;

// The pack view is set before the prefab check, so a page without a pack prefab still starts in a
// defined view. A template without ContentPackUI ends the loop at once, since every further pack
// would fail in the same way and log the same error.
void LobbyContentPage::Awake() {
    if (ButtonUI* b = backButton.Get()) b->Clicked.Subscribe(this, &LobbyContentPage::ShowPacksView);
    if (ButtonUI* b = likeButton.Get()) b->Clicked.Subscribe(this, &LobbyContentPage::OnLikeClicked);
    ShowPacksView();
    if (!contentPackPrefab) return;
    for (const Content::ContentPackConfig& pack : Global::ContentParameters().Packs()) {
        Engine::GameObject* object = Engine::Instantiate(contentPackPrefab, contentsRoot.Get());
        ContentPackUI* entry = object ? object->GetComponent<ContentPackUI>() : nullptr;
        if (!entry) {
            Engine::Log::Error("{}: the pack entry template has no ContentPackUI", contentPackPrefab->File());
            // The copy already hangs under contentsRoot, so it has to be removed or it would stay
            // in the list as an entry without data.
            if (object) Engine::Destroy(object);
            return;
        }
        entry->SetData(pack);
        entry->Clicked.Subscribe(this, &LobbyContentPage::ShowPackLevels);
        spawnedPacks.emplace_back(entry);
    }
}

void LobbyContentPage::Start() {
    // After a Restore the panel is already animating from the points before the level; this call is then
    // ignored.
    if (Ranks::PlayerInfoPanelUI* panel = playerInfoPanel.Get()) panel->Initialize(false);
}

void LobbyContentPage::ShowPacksView() {
    if (Engine::GameObject* v = packsView.Get()) v->SetActive(true);
    if (Engine::GameObject* v = levelsView.Get()) v->SetActive(false);
}

void LobbyContentPage::ShowLevelsView() {
    if (Engine::GameObject* v = packsView.Get()) v->SetActive(false);
    if (Engine::GameObject* v = levelsView.Get()) v->SetActive(true);
}

// Reads the view object itself instead of a separate flag, so it cannot disagree with what the two
// Show methods set. An unset levelsView counts as not shown.
bool LobbyContentPage::IsLevelsViewShown() const {
    const Engine::GameObject* v = levelsView.Get();
    return v && v->ActiveSelf();
}

// An unknown pack is rejected before anything is touched, so the current view, list and selection
// stay as they were.
void LobbyContentPage::ShowPackLevels(int packID) {
    Content::ContentManager& content = Global::ContentManager();
    const Content::ContentPackConfig* pack = Global::ContentParameters().GetContentPackConfig(packID);
    if (!pack) {
        Engine::Log::Error("content page: no pack {} to show", packID);
        return;
    }
    ShowLevelsView();
    if (Engine::Transform* root = levelsRoot.Get()) {
        // Destroyed at the end of the frame: taken out of the layout at once so the new list lays out alone.
        const std::vector<Engine::Transform*> old = root->Children();
        // The loop walks a copy of the child list, so changes to the hierarchy cannot disturb it.
        // Every child of levelsRoot goes, including one that this page did not create.
        for (Engine::Transform* child : old) {
            child->GetGameObject().SetActive(false);
            Engine::Destroy(&child->GetGameObject());
        }
    }
    // These references belong to the entries just destroyed. ScrollToLevel searches this vector,
    // so it must hold the new list alone.
    spawnedLevels.clear();
    const std::vector<const Content::ContentLevelInfo*>& levels = content.GetLevels(packID);
    for (size_t i = 0; i < levels.size() && contentLevelPrefab; ++i) {
        Engine::GameObject* object = Engine::Instantiate(contentLevelPrefab, levelsRoot.Get());
        ContentLevelUI* entry = object ? object->GetComponent<ContentLevelUI>() : nullptr;
        if (!entry) {
            Engine::Log::Error("{}: the level entry template has no ContentLevelUI",
                               contentLevelPrefab->File());
            if (object) Engine::Destroy(object);
            // Leaves only the loop: the scroll reset, the selection, the title and the liked mark
            // below still apply to the pack.
            break;
        }
        const int index = static_cast<int>(i);
        entry->SetData(*levels[i], index);
        entry->SetAvailable(content.IsLevelUnlocked(packID, index));
        entry->SetCompleted(content.IsLevelCompleted(packID, index));
        // The press delivers only a level, so the pack is captured by value. The manager is looked
        // up again at the press instead of keeping the local reference.
        entry->Clicked.Subscribe(
            this, [packID](int32_t level) { Global::ContentManager().RunLevel(packID, level); });
        spawnedLevels.emplace_back(entry);
    }
    if (Engine::UI::ScrollRect* scroll = levelsScrollView.Get()) {
        // Stops any leftover scrolling from the previous list before jumping to the top, where the
        // normalized position is 1.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    if (auto* rect =
            levelsRoot ? levelsRoot->GetGameObject().GetComponent<Engine::UI::RectTransform>() : nullptr)
        rect->SetAnchoredPositionAxis(1, 0.0f);
    selectedPackID = packID;
    if (Engine::UI::Label* title = packTitleText.Get()) title->SetLocalizationKey(pack->title);
    if (Engine::GameObject* liked = likedState.Get()) liked->SetActive(content.IsLikedPack(packID));
}

// Pack entries are refilled in place, while an open level list is rebuilt, which also puts it back
// at the top. An entry whose pack has no configuration any more keeps what it shows.
void LobbyContentPage::Refresh() {
    for (const Engine::Ref<ContentPackUI>& ref : spawnedPacks)
        if (ContentPackUI* entry = ref.Get())
            if (const Content::ContentPackConfig* pack =
                    Global::ContentParameters().GetContentPackConfig(entry->PackID()))
                entry->SetData(*pack);
    if (IsLevelsViewShown() && selectedPackID >= 0) ShowPackLevels(selectedPackID);
}

void LobbyContentPage::OnLikeClicked() {
    // The id is -1 until a pack has been opened, and then there is nothing to like.
    if (selectedPackID < 0) return;
    Content::ContentManager& content = Global::ContentManager();
    content.SwitchLikePack(selectedPackID);
    if (Engine::GameObject* liked = likedState.Get()) liked->SetActive(content.IsLikedPack(selectedPackID));
}

// Only records the target; a second call before Update has finished replaces it and starts again
// from step 1.
void LobbyContentPage::Restore(int packID, int levelIndex) {
    if (Ranks::PlayerInfoPanelUI* panel = playerInfoPanel.Get()) panel->Initialize(true);
    restorePackID = packID;
    restoreLevelIndex = levelIndex;
    restoreStep = 1;
}

// Step 1 builds the list and step 2, one frame later, scrolls it; 0 is idle. Doing both in one
// frame would make ScrollToLevel read rectangles of entries the layout has not placed yet.
void LobbyContentPage::Update() {
    if (restoreStep == 1) {
        restoreStep = 2;
        ShowPackLevels(restorePackID);
    } else if (restoreStep == 2) {
        restoreStep = 0;
        ScrollToLevel(restoreLevelIndex);
    }
}

// Does nothing when no spawned entry has this index, which leaves the list at the top where
// ShowPackLevels put it.
void LobbyContentPage::ScrollToLevel(int levelIndex) {
    Engine::UI::ScrollRect* scroll = levelsScrollView.Get();
    if (!scroll || !levelsRoot) return;
    ContentLevelUI* target = nullptr;
    for (const Engine::Ref<ContentLevelUI>& ref : spawnedLevels)
        if (ContentLevelUI* entry = ref.Get(); entry && entry->Index() == levelIndex) target = entry;
    if (!target) return;
    auto* entryRect = target->GetGameObject().GetComponent<Engine::UI::RectTransform>();
    auto* contentRect = levelsRoot->GetGameObject().GetComponent<Engine::UI::RectTransform>();
    auto* viewRect = scroll->GetGameObject().GetComponent<Engine::UI::RectTransform>();
    if (!entryRect || !contentRect || !viewRect) return;
    const Engine::UI::Rect entry = entryRect->ScreenRect();
    const Engine::UI::Rect list = contentRect->ScreenRect();
    const Engine::UI::Rect view = viewRect->ScreenRect();
    // A list that fits in the view has no scroll range, and the division below would be by zero or
    // by a negative number.
    if (list.Height <= view.Height) return;
    // The view's bottom where the entry's centre is the view's centre, as a share of the scroll range.
    const float bottom = entry.Y + entry.Height * 0.5f - view.Height * 0.5f - list.Y;
    // With a list at Y -600 and 1000 high, a view 400 high and an entry at Y 100 and 100 high,
    // bottom is 100 + 50 - 200 + 600 = 550, and 550 / 600 gives about 0.92. An entry at Y 300
    // gives 750 / 600 = 1.25, which is clamped to 1, the top.
    scroll->SetVerticalNormalizedPosition(std::clamp(bottom / (list.Height - view.Height), 0.0f, 1.0f));
}

// The buttons, the liked mark, the title and the scroll view are not reported; the page checks
// each for null and works without it.
void LobbyContentPage::Validate(Engine::UI::ValidationReport& report) const {
    if (!packsView) report.Problem("packsView", "not set");
    if (!levelsView) report.Problem("levelsView", "not set");
    if (!contentPackPrefab) report.Problem("contentPackPrefab", "not set; no pack is listed");
    if (!contentLevelPrefab) report.Problem("contentLevelPrefab", "not set; no level is listed");
    if (!contentsRoot) report.Problem("contentsRoot", "not set");
    if (!levelsRoot) report.Problem("levelsRoot", "not set");
    if (!playerInfoPanel) report.Problem("playerInfoPanel", "not set; the player's rank is not shown");
}

} // namespace Orvane::UI::Lobby::Pages
