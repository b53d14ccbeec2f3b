/*
 * Plays the game through injected pointer input. The endless coroutine Play asks FindButtonToTap
 * what the front screen needs and then taps, drags, waits or, when no screen wants an answer,
 * fires the cannon. A tutorial highlight is answered first, then the lobby through its list of
 * chores, then popups the current chore handles, and last other screens by a search for buttons.
 * Frame counters delay answers so that a screen is seen before it is touched. Event handlers
 * collect the result of an attempt, which is logged at the next lobby visit or level launch.
 */
#include "game/debug/AutoplayBot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Events.h"
#include "game/balls/BallsManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Constants.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/debug/BotTaps.h"
#include "game/debug/LobbyChores.h"
#include "game/debug/SpendingRules.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/LevelController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/tutorials/TutorialsManager.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/RewardedButton.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBallsPage.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

ENGINE_REGISTER_COMPONENT(Orvane::Debug::AutoplayBot);

namespace Orvane::Debug {

using Gameplay::Cannon;
using Gameplay::Cube;

AutoplayBot* AutoplayBot::Create() {
    // The instance is assigned in Start, so a bot whose Start has not run yet is not found here;
    // Start settles such duplicates.
    if (instance) return instance;
    Engine::GameObject* object = Engine::GameObject::Create("AutoplayBot");
    object->DontDestroyOnLoad();
    return object->AddComponent<AutoplayBot>();
}

void AutoplayBot::Start() {
    // The duplicate leaves before it subscribes or starts Play, so events are not counted twice
    // and two bots do not inject input at once.
    if (instance && instance != this) {
        Engine::Log::Warn("autoplay: a second bot was made; the first one plays");
        Engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    Engine::Log::Info("autoplay: the bot plays");
    EventBus::LevelLaunched.Subscribe(this, &AutoplayBot::OnLevelLaunched);
    EventBus::LevelCompleted.Subscribe(this, &AutoplayBot::OnLevelCompleted);
    EventBus::LevelFailed.Subscribe(this, &AutoplayBot::OnLevelFailed);
    EventBus::CubeDestroyed.Subscribe(this, [this](Cube*) { ++cubesDestroyed; });
    StartRoutine(Play());
}

void AutoplayBot::OnDestroy() {
    EventBus::LevelLaunched.Unsubscribe(this, &AutoplayBot::OnLevelLaunched);
    EventBus::LevelCompleted.Unsubscribe(this, &AutoplayBot::OnLevelCompleted);
    EventBus::LevelFailed.Unsubscribe(this, &AutoplayBot::OnLevelFailed);
    // The cube handler is a lambda, which cannot be named again for Unsubscribe, so it is removed
    // by its owner.
    EventBus::CubeDestroyed.UnsubscribeAll(this);
    // A rejected duplicate is destroyed too and must not clear the pointer to the bot that plays.
    if (instance == this) instance = nullptr;
}

void AutoplayBot::OnLevelLaunched() {
    launchFrame = Engine::Time::FrameCount();
    // The shot counter runs on through the whole run, so an attempt's shots are a difference: 40
    // at launch and 52 at the end make 12.
    launchShots = shots;
    // Must come before the attempt is reset below; a level launched without a lobby visit in
    // between would otherwise lose the previous result.
    ReportAttempt();
    const Balls::BallsManager& balls = Global::BallsManager();
    attempt = Attempt{};
    // The level being played is the one after the completed ones: 6 completed means level 7.
    attempt.level = Global::PlayerProgress().CompletedLevels() + 1;
    attempt.power = balls.GetCommonPower();
    attempt.balls = balls.GetBallLevels().size();
    attempt.talents = Global::PlayerProgress().TalentsData().PurchasedTalents().size();
    // The starting balance, so that the report can give the change up to the moment it is written,
    // spending included.
    attempt.coinsAtLaunch = CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft);
    attempt.picture = Global::ContentManager().IsContentMode();
    cubesDestroyed = 0;
}

namespace {
// "level 7" in the campaign, "picture level 2 of pack 1" in a content pack (whose results pay no
// campaign rewards, so the log keeps the two apart).
std::string LevelName() {
    const Flow::LevelController* level = Flow::LevelController::Current();
    // The index counts from zero, so index 6 reads as level 7; without a controller the number is
    // 0.
    const int number = level ? level->LoadingLevelIndex() + 1 : 0;
    const Content::ContentManager& content = Global::ContentManager();
    if (content.IsContentMode())
        return fmt::format("picture level {} of pack {}", number, content.CurrentPackID());
    return fmt::format("level {}", number);
}
} // namespace

void AutoplayBot::ReportAttempt() {
    // The result handlers set this flag and the report clears it, so both callers may ask at any
    // time and a result is logged once.
    if (!attempt.ended) return;
    attempt.ended = false;
    // The balance report reads campaign levels; a picture level is none.
    if (attempt.picture) return;
    Engine::Log::Info("autoplay: attempt level={} result={} frames={} coins={} power={} balls={} talents={}",
                      attempt.level, attempt.won ? "won" : "lost", attempt.frames,
                      CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft) - attempt.coinsAtLaunch,
                      attempt.power, attempt.balls, attempt.talents);
}

bool AutoplayBot::HasPlayedEnough() const {
    // A negative limit is switched off, and reaching either active limit is enough. The second
    // limit looks at the player's saved progress instead of this run, so it can hold before a
    // single level is played.
    if (levelsToPlay >= 0 && LevelsPlayed() >= levelsToPlay) return true;
    return completedToReach >= 0 && Global::PlayerProgress().CompletedLevels() >= completedToReach;
}

void AutoplayBot::OnLevelCompleted() {
    ++levelsWon;
    attempt.won = true;
    attempt.ended = true;
    // Taken now because the report comes later and would otherwise count the frames spent on the
    // result screens.
    attempt.frames = Engine::Time::FrameCount() - launchFrame;
    Engine::Log::Info(
        "autoplay: {} won in {} frames with {} shots and {} cubes destroyed ({} won in this run)",
        LevelName(), Engine::Time::FrameCount() - launchFrame, shots - launchShots, cubesDestroyed,
        levelsWon);
}

void AutoplayBot::OnLevelFailed(Levels::ELevelFailReason reason) {
    ++levelsLost;
    attempt.won = false;
    attempt.ended = true;
    attempt.frames = Engine::Time::FrameCount() - launchFrame;
    Engine::Log::Info("autoplay: {} lost ({}) after {} frames with {} shots and {} cubes destroyed",
                      LevelName(),
                      reason == Levels::ELevelFailReason::Death ? "the cannon was destroyed" : "left",
                      Engine::Time::FrameCount() - launchFrame, shots - launchShots, cubesDestroyed);
}

bool AutoplayBot::CanShoot() {
    const Flow::LevelController* level = Flow::LevelController::Current();
    const Cannon* cannon = Cannon::Current();
    // The null checks come first because the remaining tests read through both pointers.
    if (!level || !cannon || !level->IsLaunched() || level->IsCompleted()) return false;
    if (!cannon->GetGameObject().ActiveInHierarchy() || cannon->IsDead() || cannon->IsInputDisabled())
        return false;
    if (cannon->CurrentPhase() == Cannon::Phase::Disabled) return false;
    // Both lists matter: without queued balls there is nothing to fire, and without cubes Target
    // has nothing to return.
    return !cannon->Queue().empty() && !level->RegisteredCubes().empty();
}

const Cube* AutoplayBot::Target() const {
    const Flow::LevelController* level = Flow::LevelController::Current();
    if (!level) return nullptr;
    const auto& cubes = level->RegisteredCubes();
    if (cubes.empty()) return nullptr;
    // The cube nearest the danger line first, then round the block: a fixed stride through the list
    // spreads the shots so the balls open more than one lane.
    auto nearest = std::min_element(cubes.begin(), cubes.end(), [](const Cube* a, const Cube* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    // With 10 cubes and the nearest at index 2, shot counts 0, 1 and 2 give 2, 9 and 16, which the
    // modulo below turns into cubes 2, 9 and 6.
    const size_t index = static_cast<size_t>(nearest - cubes.begin()) + static_cast<size_t>(shots) * 7;
    return cubes[index % cubes.size()];
}

bool AutoplayBot::FindFieldPoint(glm::vec2& point) {
    const float w = static_cast<float>(Engine::Input::ScreenWidth());
    const float h = static_cast<float>(Engine::Input::ScreenHeight());
    // Low on the screen, where a thumb rests; the first spot no UI covers.
    for (float fy : {0.3f, 0.22f, 0.38f, 0.46f, 0.15f})
        for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            // On a screen of 1000 by 2000 the first spot is (500, 600). The whole row is tried
            // from the middle outwards before the next height.
            const glm::vec2 p{w * fx, h * fy};
            if (!Engine::UI::EventSystem::Raycast(p).IsValid()) {
                point = p;
                return true;
            }
        }
    // All 25 spots are covered; the point is left unset, so the caller must not use it.
    return false;
}

namespace {

// Buttons a player takes to get on with the game, best first: the first perk, the reward, the way on.
constexpr std::string_view PreferredButtons[] = {"PerkButton0",  "ClaimButton", "ContinueButton",
                                                 "ResumeButton", "OkButton",    "CloseButton"};
// Words in the names of buttons a player who only wants to play on leaves alone: leaving, pausing,
// paying or watching a video, side trips.
constexpr std::string_view AvoidedWords[] = {"exit",     "leave",    "pause",   "refresh", "quest", "video",
                                             "multiply", "settings", "restart", "buy",     "store"};

bool ContainsWord(std::string_view name, std::string_view word) {
    // The cast to unsigned char is required because std::tolower has undefined behaviour for
    // negative values other than EOF.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // Matches anywhere in the name, not just whole words: "quest" is found in "QuestButton" and
    // equally in "RequestButton".
    return std::search(name.begin(), name.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != name.end();
}

} // namespace

AutoplayBot::AutoplayBot() : chores(MakeLobbyChores()) {}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::SetLevelsToPlay(int64_t levels, std::function<void()> stop) {
    levelsToPlay = levels;
    // Both setters store into the same callback, so when both limits are set the callback given
    // last is the one that runs.
    onStop = std::move(stop);
}

void AutoplayBot::SetCompletedLevelsToReach(int64_t levels, std::function<void()> stop) {
    completedToReach = levels;
    onStop = std::move(stop);
}

void AutoplayBot::Stop() {
    // Chores may ask again while the bot sits in the lobby; the flag keeps the callback to one
    // call and also silences the lobby's stall warnings.
    if (stopped) return;
    stopped = true;
    Engine::Log::Info("autoplay: {} levels played ({} won); the bot stops the game in the lobby",
                      LevelsPlayed(), levelsWon);
    if (onStop) onStop();
}

void AutoplayBot::Look(UI::ScreenBase& screen) {
    // The count restarts only when a different screen comes to the front, so a screen that stays
    // up keeps adding frames towards the tap and the stall report.
    if (waitingScreen.Get() != &screen) {
        waitingScreen = &screen;
        screenFrames = 0;
    }
}

AutoplayBot::ScreenAnswer AutoplayBot::FindButtonToTap(glm::vec2& point) {
    UI::UIController* ui = Global::UIController();
    UI::ScreenBase* screen = ui ? TopScreen(*ui) : nullptr;
    // The gameplay screen is the head-up display over the field: the bot plays on the field under it.
    if (!screen || screen->GetComponentType().name == "GameplayScreen") {
        // Forgetting the screen makes it count as new when it returns, so it gets its full reading
        // time again.
        waitingScreen.Reset();
        return ScreenAnswer::None;
    }
    Look(*screen);
    // Checked before the lobby and its chores, so that a highlight overrides whatever a chore was
    // about to do.
    if (const ScreenAnswer tutorial = AnswerTutorial(point); tutorial != ScreenAnswer::None) return tutorial;
    if (auto* lobby = dynamic_cast<UI::LobbyScreen*>(screen)) return AnswerLobby(*lobby, point);
    // A popup that a chore opened over the lobby is that chore's.
    if (choresLobby && choreIndex < chores.size() && chores[choreIndex]->Handles(*screen)) {
        // The short circuit matters: frames are counted only once the popup is fully shown.
        if (!screen->IsShown() || ++screenFrames < FramesBeforeTap) return ScreenAnswer::Wait;
        switch (chores[choreIndex]->Next(*this, *choresLobby, point)) {
        case ChoreStep::Tap:
            return ScreenAnswer::Tap;
        case ChoreStep::Drag:
            // The start of a drag travels through the point argument and its end through this
            // member, which Play reads when it starts the gesture.
            dragEnd = chores[choreIndex]->DragEnd();
            return ScreenAnswer::Drag;
        case ChoreStep::Wait:
            return ScreenAnswer::Wait;
        case ChoreStep::Done:
            // The popup is still up, so this frame only moves the index on; next frame the
            // following chore may claim the popup, or AnswerScreen takes it.
            ++choreIndex;
            return ScreenAnswer::Wait;
        }
    }
    return AnswerScreen(*screen, point);
}

AutoplayBot::ScreenAnswer AutoplayBot::AnswerTutorial(glm::vec2& point) {
    const Tutorials::TutorialFocus& focus = Global::TutorialsManager().Focus();
    if (!focus.IsSet()) {
        // Cleared so that the same button highlighted again later is treated as a new highlight.
        tutorialFocus = nullptr;
        return ScreenAnswer::None;
    }
    // A new highlight is looked at for a moment first, as the player reads where the arrow points.
    const void* now = focus.button ? static_cast<const void*>(focus.button.Get()) : &focus;
    // A highlight is told apart by its button's address; one without a button uses the address of
    // the focus itself, which differs from any button's.
    if (now != tutorialFocus) {
        tutorialFocus = now;
        tutorialFrames = 0;
    }
    if (++tutorialFrames < FramesBeforeTap) return ScreenAnswer::Wait;
    if (const UI::ButtonUI* button = focus.button.Get()) {
        if (TapPoint(*button, point)) {
            Engine::Log::Info("autoplay: tutorial: taps {}", button->GetGameObject().Name());
            tutorialFrames = 0;
            return ScreenAnswer::Tap;
        }
        // A failed tap does not reset the count, so comparing for equality logs the stall once per
        // highlight instead of every frame.
        if (tutorialFrames == FramesBeforeStallReport)
            Engine::Log::Warn(
                "autoplay: tutorial: {} has been highlighted for {} frames and cannot be tapped",
                button->GetGameObject().Name(), tutorialFrames);
        return ScreenAnswer::Wait;
    }
    // A focus without a button is answered by merging two balls. Each lookup passes null on when
    // the one before it failed, so a missing page, matrix or pair ends in Wait and is tried again
    // next frame.
    UI::UIController* ui = Global::UIController();
    UI::LobbyScreen* lobby = ui ? ui->GetScreen<UI::LobbyScreen>() : nullptr;
    UI::Lobby::Pages::LobbyBallsPage* page = lobby ? lobby->GetBallsPage() : nullptr;
    UI::BallMatrix* matrix = page ? page->Matrix() : nullptr;
    const std::optional<BallMerge> merge = SpendingRules::PairToMerge();
    const UI::BallElement* from = matrix && merge ? matrix->ElementAt(merge->from.x, merge->from.y) : nullptr;
    const UI::BallElement* onto = matrix && merge ? matrix->ElementAt(merge->onto.x, merge->onto.y) : nullptr;
    if (!from || !onto || !from->RectTransform() || !onto->RectTransform()) return ScreenAnswer::Wait;
    point = from->RectTransform()->ScreenRect().Center();
    dragEnd = onto->RectTransform()->ScreenRect().Center();
    Engine::Log::Info("autoplay: tutorial: merges ({}, {}) onto ({}, {})", merge->from.x, merge->from.y,
                      merge->onto.x, merge->onto.y);
    // Play resets only the screen's count after a gesture, so the tutorial's own count is reset
    // here to leave time before the next merge.
    tutorialFrames = 0;
    return ScreenAnswer::Drag;
}

AutoplayBot::ScreenAnswer AutoplayBot::AnswerLobby(UI::LobbyScreen& lobby, glm::vec2& point) {
    // A visit is recognised by the lobby object, so returning from a popup over the same lobby
    // keeps the chores' progress.
    if (choresLobby.Get() != &lobby) {
        // A new visit: the attempt before it is summed up, and every chore starts over.
        ReportAttempt();
        choresLobby = &lobby;
        choreIndex = 0;
        for (const auto& chore : chores)
            chore->Begin(lobby);
    }
    // Whatever the lobby queued comes first: it will cover the lobby within a frame.
    if (!Global::LobbyScreenQueueManager().IsIdle()) {
        // Starts the reading time again, so the bot waits in full once the queued screens are
        // through.
        screenFrames = 0;
        return ScreenAnswer::Wait;
    }
    if (!lobby.IsShown() || ++screenFrames < FramesBeforeTap) return ScreenAnswer::Wait;
    // The lobby takes no press while the player panel counts the crowns of a picture level: a person
    // watches it instead of tapping into nothing.
    if (const Engine::UI::CanvasGroup* group = lobby.GetCanvasGroup(); group && !group->BlocksRaycasts()) {
        if (screenFrames == FramesBeforeStallReport && !stopped)
            Engine::Log::Warn("autoplay: the lobby has taken no input for {} frames", screenFrames);
        return ScreenAnswer::Wait;
    }
    // Finished chores are passed within one frame: if the first two answer Done and the third Tap,
    // the third one's tap goes out at once. The index outlives the call, so finished chores are
    // not asked again during this visit.
    while (choreIndex < chores.size()) {
        LobbyChore& chore = *chores[choreIndex];
        switch (chore.Next(*this, lobby, point)) {
        case ChoreStep::Tap:
            Engine::Log::Info("autoplay: lobby chore \"{}\" taps at ({:.0f}, {:.0f})", chore.Name(), point.x,
                              point.y);
            // The index stays where it is, so the same chore is asked again after the gesture and
            // can take several steps.
            return ScreenAnswer::Tap;
        case ChoreStep::Drag:
            dragEnd = chore.DragEnd();
            Engine::Log::Info("autoplay: lobby chore \"{}\" drags from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})",
                              chore.Name(), point.x, point.y, dragEnd.x, dragEnd.y);
            return ScreenAnswer::Drag;
        case ChoreStep::Wait:
            // The count also includes earlier waiting since the last gesture, so the chore named
            // here is the one waiting when the limit is hit, not necessarily the cause of the
            // whole delay.
            if (screenFrames == FramesBeforeStallReport && !stopped)
                Engine::Log::Warn("autoplay: lobby chore \"{}\" has waited for {} frames", chore.Name(),
                                  screenFrames);
            return ScreenAnswer::Wait;
        case ChoreStep::Done:
            ++choreIndex;
            // Leaves the switch, not the loop, so the next chore is asked straight away.
            break;
        }
    }
    // Every chore is done, so there is nothing left to do but stay in the lobby.
    return ScreenAnswer::Wait;
}

AutoplayBot::ScreenAnswer AutoplayBot::AnswerScreen(UI::ScreenBase& screen, glm::vec2& point) {
    // A person reads the screen once it has come up before answering it.
    if (!screen.IsShown() || ++screenFrames < FramesBeforeTap) return ScreenAnswer::Wait;

    // Collected anew on every call, since a screen can add or remove buttons while it is up.
    std::vector<UI::ButtonUI*> buttons;
    screen.GetGameObject().GetComponentsInChildren(buttons);
    // The names form the outer loop, so rank beats position in the hierarchy: with a CloseButton
    // listed before a ClaimButton, the ClaimButton is still taken. A button that gives no tap
    // point is passed over for the next candidate.
    for (std::string_view name : PreferredButtons)
        for (const UI::ButtonUI* button : buttons)
            if (button->GetGameObject().Name() == name && TapPoint(*button, point)) return ScreenAnswer::Tap;
    for (const UI::ButtonUI* button : buttons) {
        // Filtered by type, because such a button need not have an avoided word in its name.
        if (dynamic_cast<const UI::RewardedButton*>(button)) continue;
        const std::string& name = button->GetGameObject().Name();
        if (std::any_of(std::begin(AvoidedWords), std::end(AvoidedWords),
                        [&](std::string_view word) { return ContainsWord(name, word); }))
            continue;
        if (TapPoint(*button, point)) return ScreenAnswer::Tap;
    }
    // Nothing to take yet (a reward still counting up, say): the screen keeps the bot waiting. A screen
    // that never offers anything would stall the run; say so once.
    if (screenFrames == FramesBeforeStallReport)
        Engine::Log::Warn("autoplay: {} has been up for {} frames with no button the bot takes",
                          screen.GetComponentType().name, screenFrames);
    return ScreenAnswer::Wait;
}

Engine::Routine AutoplayBot::Tap(glm::vec2 point) {
    // Press and release fall on separate frames, and the last wait gives the release a frame of
    // its own before Play looks at the screen again.
    Engine::Input::InjectDown(point);
    co_await Engine::Wait::NextFrame();
    Engine::Input::InjectUp(point);
    co_await Engine::Wait::NextFrame();
    ++taps;
}

Engine::Routine AutoplayBot::Drag(glm::vec2 from, glm::vec2 to) {
    // Slow enough to be seen, and still at the end so a list keeps no speed from the fling.
    constexpr int MoveFrames = 10;
    constexpr int HoldFrames = 8;
    Engine::Input::InjectDown(from);
    co_await Engine::Wait::NextFrame();
    for (int i = 1; i <= MoveFrames; ++i) {
        // Runs from 0.1 to 1.0, so the last move lands exactly on the target before the hold
        // begins. With the waits after press and release, the gesture takes 1 + 10 + 8 + 1 = 20
        // frames.
        const float t = static_cast<float>(i) / static_cast<float>(MoveFrames);
        Engine::Input::InjectMove(from + (to - from) * t);
        co_await Engine::Wait::NextFrame();
    }
    for (int i = 0; i < HoldFrames; ++i)
        co_await Engine::Wait::NextFrame();
    Engine::Input::InjectUp(to);
    co_await Engine::Wait::NextFrame();
    ++taps;
}

Engine::Routine AutoplayBot::Shoot(glm::vec3 target) {
    Cannon* cannon = Cannon::Current();
    glm::vec2 press;
    // Gives up without any input; Play comes back after its usual pause and tries again if
    // shooting is still possible.
    if (!cannon || !FindFieldPoint(press)) co_return;
    // The cannon may be destroyed during the waits below, and this reference can tell, while the
    // raw pointer cannot. For the same reason all cannon values are read before the first wait.
    const Engine::Ref<Cannon> ref(cannon);
    const glm::vec3 from = cannon->GetTransform().Position();
    // Stays one degree inside the cannon's range: a maximum of 60 aims at no more than 59 to
    // either side.
    const float limit = cannon->maxAngle - 1.0f;
    // The angle is measured from the z axis towards x, hence x as the first argument: a target 3
    // to the side and 3 ahead gives 45 degrees.
    const float desired =
        std::clamp(glm::degrees(std::atan2(target.x - from.x, target.z - from.z)), -limit, limit);
    // The drag covers only the difference: aiming at 20 degrees from a yaw of 5 asks for the
    // pixels of a 15 degree turn.
    const float turn = cannon->DragPixelsForTurn(desired - cannon->Yaw());
    // Leaving the dead zone: away from the side the cannon already leans to, a little past its edge.
    const float out =
        (cannon->deadZone * Constants::ScreenWidthAspect() + 2.0f) * (cannon->Yaw() > 0.0f ? -1.0f : 1.0f);
    // The first move leaves the dead zone and the second sets the aim, with a frame between them
    // so that they arrive as separate steps.
    Engine::Input::InjectDown(press);
    co_await Engine::Wait::NextFrame();
    Engine::Input::InjectMove({press.x + out, press.y});
    co_await Engine::Wait::NextFrame();
    // Measured from the press and not from the previous move: a press at 500 with an offset of -30
    // and a turn of 80 goes to 470 and then to 580.
    Engine::Input::InjectMove({press.x + turn, press.y});
    co_await Engine::Wait::NextFrame();
    Engine::Input::InjectUp({press.x + turn, press.y});
    co_await Engine::Wait::NextFrame();
    // Counted after the full gesture and only if the cannon still exists. The count also moves
    // Target on to another cube.
    if (ref) ++shots;
}

Engine::Routine AutoplayBot::Play() {
    for (;;) {
        // Every path through the loop passes this wait, so the continues below cannot spin within
        // a single frame.
        co_await Engine::Wait::NextFrame();
        UI::UIController* ui = Global::UIController();
        if (ui && LoadingScreenUp(*ui)) continue;
        glm::vec2 button;
        const ScreenAnswer answer = FindButtonToTap(button);
        if (answer == ScreenAnswer::Tap || answer == ScreenAnswer::Drag) {
            // The reference may be empty, and the log then shows an empty screen name.
            const std::string screenName(waitingScreen ? waitingScreen->GetComponentType().name : "");
            Engine::Log::Debug("autoplay: {} on {} at ({:.0f}, {:.0f})",
                               answer == ScreenAnswer::Tap ? "tap" : "drag", screenName, button.x, button.y);
            if (answer == ScreenAnswer::Tap)
                co_await Tap(button);
            else
                co_await Drag(button, dragEnd);
            // The same screen is answered again only after it has had time to react.
            screenFrames = 0;
            continue;
        }
        if (answer == ScreenAnswer::Wait) continue;
        // Reached only when no screen asked for an answer, which keeps field drags from landing on
        // a popup.
        if (!CanShoot()) continue;
        if (const Cube* target = Target()) {
            // The position is handed over by value, so the shot does not depend on the cube
            // surviving until the release.
            co_await Shoot(target->GetTransform().Position());
            for (int i = 0; i < FramesBetweenShots; ++i)
                co_await Engine::Wait::NextFrame();
        }
    }
}

} // namespace Orvane::Debug
