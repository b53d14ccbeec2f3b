// The debug menu's "complete all content": every level of every pack completed and saved, the lobby's
// content page showing it at once, and the packs still complete after a restart.
#include "game/ui/UIFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/content/ContentManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/debug/DebugMenu.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/content/ContentEntries.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvane;

class ContentUnlocker : public UITestBase {};

TEST_F(ContentUnlocker, CompletesEveryPackRefreshesTheOpenPageAndSurvivesARestart) {
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    progress.SetCompletedLevels(
        Global::MetaSystemsController().GetCompletedLevelsToUnlock(MetaSystems::EMetaSystemType::Content));
    progress.ContentData().SetCompletedLevels(1, 2);
    Content::ContentManager& content = Global::ContentManager();
    content.Initialize();
    const auto& packs = Global::ContentParameters().Packs();
    ASSERT_GE(packs.size(), 2u);
    // A pack saved past its level count (levels taken out of it since) is not set back.
    const int32_t beyond = content.GetLevelsCount(packs.back().id) + 2;
    progress.ContentData().SetCompletedLevels(packs.back().id, beyond);

    UI::UIController* ui = MakeCanvas();
    ASSERT_NE(ui, nullptr);
    UI::LobbyScreen* lobby = ui->ShowScreen<UI::LobbyScreen>(std::make_shared<UI::LobbyScreen::Parameters>());
    StepSeconds(0.6f);
    ASSERT_NE(lobby, nullptr);
    Tap(lobby->ContentTab()->GetGameObject());
    UI::Lobby::Pages::LobbyContentPage* page = lobby->GetContentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->SpawnedPacks().size(), packs.size());
    page->ShowPackLevels(1);
    ASSERT_FALSE(page->SpawnedLevels().back()->IsCompleted());
    Engine::GameObject* firstDone = page->SpawnedPacks()[0]->GetGameObject().Find("Completed");
    ASSERT_NE(firstDone, nullptr);
    EXPECT_FALSE(firstDone->ActiveSelf());

    Debug::DebugMenu menu;
    menu.ContentUnlocker().Click();
    for (const Content::ContentPackConfig& pack : packs) {
        EXPECT_TRUE(content.IsPackCompleted(pack.id)) << pack.id;
        EXPECT_FALSE(Global::PlayerProgress().ContentData().IsContentPackPurchased(pack.id))
            << "nothing bought";
    }
    EXPECT_EQ(progress.ContentData().GetCompletedLevels(packs.back().id), beyond);
    // The open level view and the pack list show it without leaving the page.
    Step();
    ASSERT_TRUE(page->IsLevelsViewShown());
    ASSERT_EQ(page->SpawnedLevels().size(), static_cast<size_t>(content.GetLevelsCount(1)));
    for (const auto& level : page->SpawnedLevels())
        EXPECT_TRUE(level->IsCompleted()) << level->Index();
    EXPECT_TRUE(firstDone->ActiveSelf());

    // A new run reads every pack completed from the store.
    Engine::GameObject* canvas = &ui->GetGameObject();
    Engine::DestroyImmediate(canvas);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    const std::filesystem::path folder = store.FilePath().parent_path();
    store.Close();
    Statics::ResetAll();
    ASSERT_TRUE(store.Open(folder));
    Global::ContentManager().Initialize();
    for (const Content::ContentPackConfig& pack : packs)
        for (int32_t level = 0; level < Global::ContentManager().GetLevelsCount(pack.id); ++level)
            EXPECT_TRUE(Global::ContentManager().IsLevelCompleted(pack.id, level)) << pack.id << " " << level;
}

} // namespace
