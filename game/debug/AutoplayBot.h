#pragma once
// The bot of `orvane --autoplay`: plays level after level like a person, through the real input path.
//
// Everything it does is a pointer press, drag and release injected into the engine's input
// (Engine::Input::Inject*), seen by the game one frame later exactly as a mouse or a finger would be:
//   - on the field, while a level is launched or running and the cannon has a ball queued and takes
//     input: it picks a standing cube (the one nearest the danger line, shifted round the block from
//     shot to shot so the whole block is worked on), presses on the field away from any UI, leaves
//     the dead zone, drags the exact distance that turns the cannon towards the cube (within
//     maxAngle) and releases; the first press of a level also runs it;
//   - in the lobby, once it is the top-most screen, fully shown, taking input (not while the player
//     panel counts the crowns of a picture level), its popup queue idle and the lobby has been looked
//     at for FramesBeforeTap frames: the lobby chores (LobbyChores.cpp), one after
//     another, each a small unit of its own (the last one goes back to the battle tab and presses
//     start); a popup a chore opened is answered by that chore;
//   - while a tutorial highlights a control (over the lobby or a popup), before anything else: once
//     the highlight has been up for FramesBeforeTap frames, it taps the highlighted control, or, in
//     the merge step, drags a ball onto an equal one (SpendingRules::PairToMerge); the lobby chores
//     wait meanwhile (the tutorial holds the lobby's queue) and go on where they were once it is over;
//   - on any other top-most screen that waits for the player (the perk offer, the result screen, the
//     rewards screen, the pause screen, a popup or announcement over the lobby) it taps the button a
//     player would take, FramesBeforeTap frames after the screen is fully shown: the first
//     designer-named one of PerkButton0, ClaimButton, ContinueButton, ResumeButton, OkButton,
//     CloseButton that can be tapped, else any other button that can, except rewarded-video buttons
//     and those whose names say exit, leave, pause, refresh, quest, video, multiply, settings,
//     restart, buy or store. A button can be tapped when it is active, interactable and a raycast at
//     the centre of its rectangle reaches it (nothing covers it); a tap is a press and a release
//     there. While such a screen is up and offers nothing to tap yet, the bot neither taps nor shoots.
//     A chore may also ask for a drag (a ball onto another, a list scrolled): press, move over a few
//     frames, hold still, release.
// It waits while the loading screen is up. Each level's outcome is logged ("autoplay: level N won in F
// frames with S shots and C cubes destroyed", "... lost (...)"; C counts the cubes that hits
// destroyed, not those that reached the danger line; a picture level says "picture level N of pack P"),
// and once the next lobby comes up one line sums a campaign attempt up for tools/balance_report ("autoplay:
// attempt level=N result=won|lost frames=F coins=C power=P balls=B talents=T": campaign level, game
// frames, coins the attempt brought, and the board power, balls and talents it was played with). With
// SetLevelsToPlay(n, onStop) it stops the game in the lobby once n attempts have ended and the lobby has
// shown what it queued (onStop asks the app to quit). Waits count frames, not seconds, so a paused game
// does not stall it. One bot per run: AutoplayBot::Create makes it on an object that survives scene
// changes. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/SharedEnums.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orvane::Gameplay {
class Cube;
}
namespace Orvane::UI {
class LobbyScreen;
class ScreenBase;
} // namespace Orvane::UI

namespace Orvane::Debug {

class LobbyChore;

class AutoplayBot : public Engine::Component {
    ENGINE_COMPONENT(AutoplayBot)
public:
    /// Frames between the release of one shot and the press of the next.
    static constexpr int FramesBetweenShots = 6;
    /// Frames a screen is left on display before the bot answers it (a person reads it first).
    static constexpr int FramesBeforeTap = 20;
    /// Frames a waiting screen may offer nothing to tap before the bot reports it (once per screen).
    static constexpr int FramesBeforeStallReport = 1800;

    /// Turns the bot on for this run (the --autoplay flag); the entry point then creates it.
    static void SetEnabled(bool enabled) { enabledFlag = enabled; }
    static bool IsEnabled() { return enabledFlag; }
    /// Makes the bot on a new object that survives scene changes (one per run: the live one if any).
    static AutoplayBot* Create();
    /// The live bot, or nullptr.
    static AutoplayBot* Instance() { return instance; }
    /// Stops the game in the lobby once `levels` attempts have ended (-1: never); `onStop` does it.
    static void SetLevelsToPlay(int64_t levels, std::function<void()> onStop);
    /// Stops the game in the lobby once `levels` levels are completed in the progress (-1: never).
    static void SetCompletedLevelsToReach(int64_t levels, std::function<void()> onStop);

    /// Shots fired since the bot started.
    int64_t Shots() const { return shots; }
    /// Buttons tapped since the bot started.
    int64_t Taps() const { return taps; }
    /// Levels won and lost since the bot started.
    int64_t LevelsWon() const { return levelsWon; }
    int64_t LevelsLost() const { return levelsLost; }
    /// Attempts that have ended (won or lost).
    int64_t LevelsPlayed() const { return levelsWon + levelsLost; }
    /// True once the levels asked for have been played.
    bool HasPlayedEnough() const;
    /// Stops the game (once), as SetLevelsToPlay asked.
    void Stop();

    AutoplayBot();
    ~AutoplayBot() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine Play();
    void OnLevelLaunched();
    void OnLevelCompleted();
    void OnLevelFailed(Levels::ELevelFailReason reason);
    /// One shot at a world point: press, leave the dead zone, turn, release.
    Engine::Routine Shoot(glm::vec3 target);
    /// A press and a release at a screen point.
    Engine::Routine Tap(glm::vec2 point);
    /// A press at `from`, a move to `to` over a few frames, a still moment and a release there.
    Engine::Routine Drag(glm::vec2 from, glm::vec2 to);
    /// The cube to aim at next, or nullptr.
    const Gameplay::Cube* Target() const;
    /// A point on the field where a press reaches the touch area (no UI over it); false if none.
    static bool FindFieldPoint(glm::vec2& point);
    enum class ScreenAnswer { None, Wait, Tap, Drag };
    /// What the top-most screen asks of the bot: nothing (no screen waits for the player), waiting
    /// (still showing, being read, or nothing to take yet), a tap at `point`, or a drag from `point` to
    /// dragEnd.
    ScreenAnswer FindButtonToTap(glm::vec2& point);
    /// The generic answer to a screen that waits for the player.
    ScreenAnswer AnswerScreen(UI::ScreenBase& screen, glm::vec2& point);
    /// A tutorial's answer while its highlight is up: the highlighted button, or a merge on the board
    /// in the merge step; None when no highlight is up.
    ScreenAnswer AnswerTutorial(glm::vec2& point);
    /// The lobby's answer: the next step of the chores.
    ScreenAnswer AnswerLobby(UI::LobbyScreen& lobby, glm::vec2& point);
    /// Starts the reading time of `screen` when it is a new one on top.
    void Look(UI::ScreenBase& screen);
    /// True while the cannon can take a shot now.
    static bool CanShoot();

    static inline bool enabledFlag = false;
    static inline AutoplayBot* instance = nullptr;
    static inline int64_t levelsToPlay = -1;
    static inline int64_t completedToReach = -1;
    static inline std::function<void()> onStop;

    int64_t shots = 0;
    int64_t taps = 0;
    int64_t levelsWon = 0;
    int64_t levelsLost = 0;
    int64_t launchFrame = 0;
    int64_t launchShots = 0;
    /// The attempt under way or just ended, reported once the next lobby comes up: what the player
    /// brought to it (board power, balls, talents, coins at the launch) and how it went.
    struct Attempt {
        int64_t level = 0;
        int32_t power = 0;
        size_t balls = 0;
        size_t talents = 0;
        int32_t coinsAtLaunch = 0;
        int64_t frames = 0;
        bool won = false;
        bool ended = false;
        bool picture = false;
    } attempt;
    /// Logs the attempt that ended ("autoplay: attempt level=... result=..."), once.
    void ReportAttempt();
    /// Where the drag of a Drag answer lets go.
    glm::vec2 dragEnd{0.0f};
    /// Cubes destroyed by hits since the level was launched (for the log).
    int64_t cubesDestroyed = 0;
    /// The highlight the bot is looking at, and for how many frames.
    const void* tutorialFocus = nullptr;
    int tutorialFrames = 0;
    /// Frames the current waiting screen has been on display.
    int screenFrames = 0;
    Engine::Ref<UI::ScreenBase> waitingScreen;
    std::vector<std::unique_ptr<LobbyChore>> chores;
    /// The lobby the chores work in, and the first chore not yet done there.
    Engine::Ref<UI::LobbyScreen> choresLobby;
    size_t choreIndex = 0;
    bool stopped = false;
};

} // namespace Orvane::Debug
