/*
 * Counts days of play, offers the calendar popup and pays claims, all against the two saved counts
 * in DailyRewardsData. Initialize starts two paths: ticks that look for a new date, and lobby
 * activations. Both end in OnLobbyScreenActivated, where the offer rule decides whether to queue
 * the popup. A claim moves the received count on, so the day index and day states shown next
 * follow from it without further bookkeeping.
 */
#include "game/meta/DailyRewardsManager.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/meta/DailyRewardsParameters.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/UIController.h"

namespace Orvane::DailyRewards {

namespace {
constexpr int64_t kSecondsPerDay = 86400;
} // namespace

DailyRewardsManager::~DailyRewardsManager() {
    EventBus::LobbyScreenActivated.Unsubscribe(this, &DailyRewardsManager::OnLobbyScreenActivated);
}

void DailyRewardsManager::Initialize() {
    if (initialized) {
        Engine::Log::Warn("DailyRewardsManager.Initialize called twice; ignored");
        return;
    }
    // Set before anything is registered, so a repeated call cannot subscribe or join the update
    // layer twice.
    initialized = true;
    data = &Global::PlayerProgress().DailyRewardsData();
    parameters = &Global::DailyRewardsParameters();
    // Today is counted before Reset, so the offer rule starts from a count that includes it.
    UpdateDays();
    offer.Reset(data->CountDayInGame());
    EventBus::LobbyScreenActivated.Subscribe(this, &DailyRewardsManager::OnLobbyScreenActivated);
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
}

// Falls back to the global data, so the queries also work before Initialize has stored the
// pointer.
DailyRewardsData& DailyRewardsManager::Data() const {
    return data ? *data : Global::PlayerProgress().DailyRewardsData();
}

const DailyRewardsParameters& DailyRewardsManager::Parameters() const {
    return parameters ? *parameters : Global::DailyRewardsParameters();
}

bool DailyRewardsManager::IsAvailable() const {
    return Global::MetaSystemsController().IsMetaSystemAvailable(MetaSystems::EMetaSystemType::DailyRewards);
}

// CurrentDate is the midnight that began the day, in seconds: at 01:00 the result is 86400 - 3600
// = 82800.
int64_t DailyRewardsManager::RemainingTime() const {
    return TimeManager::CurrentDate() + kSecondsPerDay - TimeManager::CurrentTime();
}

bool DailyRewardsManager::HasNotClaimedDailyReward() const {
    return DailyRewardsCalendar::HasClaim(Data().DailyRewardsCountReceived(), Data().CountDayInGame());
}

int DailyRewardsManager::NextDayIndex() const {
    return DailyRewardsCalendar::NextDayIndex(Data().DailyRewardsCountReceived());
}

EDayState DailyRewardsManager::DayState(int dayIndex) const {
    return DailyRewardsCalendar::DayState(Data().DailyRewardsCountReceived(), Data().CountDayInGame(),
                                          dayIndex);
}

std::vector<Rewards::Reward> DailyRewardsManager::NextRewards() const {
    return Rewards::RewardExtensions::ConvertRewards(Parameters().RewardsOfDay(NextDayIndex()));
}

// The index and rewards are read before the claim is counted, because counting moves both to the
// next day. With 6 claims made, index 6 is paid and raised, while NextDayIndex already gives 0.
void DailyRewardsManager::ClaimDailyReward() {
    const int index = NextDayIndex();
    const std::vector<Rewards::Reward> rewards = NextRewards();
    Rewards::RewardExtensions::Receive(rewards);
    Data().AdditionalDailyRewardsCountReceived();
    if (screens) screens->ShowRewards(rewards);
    EventBus::DailyRewardReceived.Raise(index);
    Global::PlayerProgress().Save();
}

// While the system is closed the date is not stored either, so the first check after it opens
// still sees a difference and counts that day. The event follows the update, so listeners read the
// new count.
void DailyRewardsManager::UpdateDays() {
    if (!IsAvailable()) return;
    DailyRewardsData& d = Data();
    if (d.LastDateInGame() == TimeManager::CurrentDate()) return;
    d.SetLastDateInGame();
    EventBus::DailyRewardUpdated.Raise();
}

void DailyRewardsManager::ShowPopup() {
    if (screens)
        screens->ShowPopup();
    else
        Engine::Log::Warn("daily rewards: no screens to show the calendar with");
}

void DailyRewardsManager::UpdateObject(UpdateLayer, float deltaTime) {
    timeUpdateIntervalTimer += deltaTime;
    if (timeUpdateIntervalTimer < TimeUpdateInterval) return;
    // Keeps the remainder: 0.25 s leaves 0.05 s. A long frame still makes one check, and the
    // surplus is worked off over the following frames.
    timeUpdateIntervalTimer -= TimeUpdateInterval;
    UpdateDays();
    if (HasLobbyScreen()) OnLobbyScreenActivated();
}

// Check remembers the count it saw, so calling this repeatedly is harmless. With 2 claims and 3
// days the first call offers, later ones do not, and day 4 offers again.
void DailyRewardsManager::OnLobbyScreenActivated() {
    if (offer.Check(Data().DailyRewardsCountReceived(), Data().CountDayInGame())) OfferPopup();
}

// Counts the offer when it is queued, not when it is shown. The queued function captures nothing
// and looks the manager up when it runs.
void DailyRewardsManager::OfferPopup() {
    ++offersMade;
    Engine::Log::Debug("daily rewards: the calendar is offered (claims {} of {} days)",
                       Data().DailyRewardsCountReceived(), Data().CountDayInGame());
    // The queue runs it once the lobby is on top; the popup itself decides what it offers then.
    Global::LobbyScreenQueueManager().EnqueueProcess([] { Global::DailyRewardsManager().ShowPopup(); },
                                                     OfferPriority, true);
}

bool DailyRewardsManager::HasLobbyScreen() {
    UI::UIController* ui = Global::UIController();
    if (!ui) return false;
    // Screens are the children of the screens container; the lobby's own tree is large, so only they
    // are looked at (inactive ones too).
    const Engine::UI::RectTransform* container = ui->ScreensContainer();
    if (!container) return false;
    for (const Engine::Transform* child : container->GetTransform().Children())
        if (const UI::ScreenBase* s = child->GetGameObject().GetComponent<UI::ScreenBase>();
            s && s->IsLobbyScreen())
            return true;
    return false;
}

} // namespace Orvane::DailyRewards
