/*
 * Creates screens from templates, tracks whether the lobby is on top, and takes screens down
 * either with their hide animation or at once. ShowScreen and HideScreen do the typed lookup and
 * hand over to CreateAndShow and HideScreenObject, which work on ScreenBase alone. A screen made
 * there reports its hidden event back to CheckLobbyScreen, which recomputes the lobby flag from
 * the hierarchy, so no separate list of screens has to be kept in step. Toasts take their own path
 * through the message container and stay out of that check.
 */
#include "game/ui/UIController.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "game/ads/AdsManager.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/ui/CommonScreens.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::UIController);

namespace Orvane::UI {

UIController* UIController::instance = nullptr;

void UIController::Awake() {
    if (instance && instance != this)
        Engine::Log::Warn("{}: a second UIController; the newest one takes over",
                          Engine::UI::ObjectPath(GetGameObject()));
    instance = this;
    // Screens outlive every scene change.
    GetGameObject().DontDestroyOnLoad();
    Global::AdsManager().RewardedVideoUnavailable.Subscribe(this,
                                                            [this] { ShowMessage("ads_video_not_ready"); });
}

void UIController::OnDestroy() {
    // After a takeover the older manager may be destroyed later; the test keeps it from clearing
    // the newer one's pointer.
    if (instance == this) instance = nullptr;
}

// Falls back to the manager's own rectangle when a container is not set, so callers still get a
// parent to attach to.
Engine::UI::RectTransform* UIController::ContainerOr(const Engine::Ref<Engine::UI::RectTransform>& c) const {
    if (Engine::UI::RectTransform* r = c.Get()) return r;
    return &Engine::UI::RectTransform::Of(GetGameObject());
}

Engine::UI::RectTransform* UIController::HUDContainer() const {
    return ContainerOr(hudContainer);
}
Engine::UI::RectTransform* UIController::ScreensContainer() const {
    return ContainerOr(screensContainer);
}
Engine::UI::RectTransform* UIController::MessageContainer() const {
    return ContainerOr(messageContainer);
}

ScreenBase* UIController::CreateAndShow(const std::string& templatePath,
                                        const std::function<ScreenBase*(Engine::GameObject&)>& find,
                                        std::shared_ptr<ScreenParameters> parameters,
                                        std::function<void()> onShown) {
    auto screenTemplate = Engine::Resources::Load<Engine::Template>(templatePath);
    Engine::GameObject* object =
        screenTemplate ? Engine::Instantiate(screenTemplate, &ScreensContainer()->GetTransform()) : nullptr;
    ScreenBase* screen = object ? find(*object) : nullptr;
    if (!screen) {
        Engine::Log::Error("{}: {}; the screen is not shown", templatePath,
                           object ? "the template has no component of the screen's type"
                                  : "no such screen template");
        if (object) Engine::DestroyImmediate(object);
        // Whoever waits for the screen goes on without it rather than waiting for ever.
        if (onShown) onShown();
        return nullptr;
    }
    // Subscribed before Show, because a screen that cannot play its "Show" state raises OnShown
    // inside that call.
    if (onShown) screen->OnShown.Subscribe(std::move(onShown));
    // Added at creation, so it runs ahead of the callbacks HideScreenObject adds later, and those
    // already see the new lobby state.
    screen->OnHidden.Subscribe(this, &UIController::CheckLobbyScreen);
    screen->Show(std::move(parameters));
    CheckLobbyScreen();
    return screen;
}

void UIController::HideScreenObject(ScreenBase* screen, std::function<void()> onHidden) {
    if (!screen) {
        if (onHidden) onHidden();
        return;
    }
    if (screen->GetGameObject().ActiveInHierarchy()) {
        // Subscribed before Hide, which raises OnHidden itself when there is no animation to wait
        // for.
        if (onHidden) screen->OnHidden.Subscribe(std::move(onHidden));
        screen->Hide();
        return;
    }
    DestroyNow(*screen);
    if (onHidden) onHidden();
}

void UIController::ShowLoadingScreen(std::function<void()> onShown) {
    ShowScreen<LoadingScreen>(nullptr, std::move(onShown));
}

void UIController::HideLoadingScreen(std::function<void()> onHidden) {
    HideScreen<LoadingScreen>(std::move(onHidden));
}

void UIController::DestroyAllScreens() {
    std::vector<ScreenBase*> screens;
    GetGameObject().GetComponentsInChildren(screens, false);
    // Deactivating one screen can run code that removes another, so the list is held as Refs and
    // each one is checked again before use.
    std::vector<Engine::Ref<ScreenBase>> doomed;
    for (ScreenBase* s : screens)
        if (!dynamic_cast<LoadingScreen*>(s)) doomed.emplace_back(s);
    for (const Engine::Ref<ScreenBase>& s : doomed)
        if (ScreenBase* screen = s.Get()) DestroyNow(*screen);
}

void UIController::SetScreenEnabled(ScreenBase* screen, bool value) {
    if (screen) screen->GetGameObject().SetActive(value);
    CheckLobbyScreen();
}

void UIController::DestroyScreen(ScreenBase* screen) {
    if (screen) {
        // Hide raises ScreenHide, and a handler may destroy the screen; the Ref tells whether it
        // still exists afterwards.
        Engine::Ref<ScreenBase> keep(screen);
        screen->Hide();
        if (ScreenBase* s = keep.Get()) DestroyNow(*s);
    }
    CheckLobbyScreen();
}

void UIController::DestroyNow(ScreenBase& screen) {
    Engine::GameObject& o = screen.GetGameObject();
    // Destruction waits for the end of the frame, so deactivating first is what takes the screen
    // out of active-only searches, CheckLobbyScreen's among them.
    o.SetActive(false);
    Engine::Destroy(&o);
}

MessageScreen* UIController::ShowMessage(std::string_view messageKey) {
    const std::string path = TemplatePath<MessageScreen>();
    auto toastTemplate = Engine::Resources::Load<Engine::Template>(path);
    Engine::GameObject* object =
        toastTemplate ? Engine::Instantiate(toastTemplate, &MessageContainer()->GetTransform()) : nullptr;
    MessageScreen* toast = object ? object->GetComponent<MessageScreen>() : nullptr;
    if (!toast) {
        Engine::Log::Error("{}: {}; the message \"{}\" is not shown", path,
                           object ? "the template has no MessageScreen" : "no such screen template",
                           messageKey);
        if (object) Engine::DestroyImmediate(object);
        return nullptr;
    }
    auto parameters = std::make_shared<MessageScreen::Parameters>();
    // Copied into a string because the view may point to text that does not outlive the caller.
    parameters->key = std::string(messageKey);
    toast->Show(std::move(parameters));
    return toast;
}

void UIController::CheckLobbyScreen() {
    std::vector<ScreenBase*> screens;
    ScreensContainer()->GetGameObject().GetComponentsInChildren(screens, false);
    ScreenBase* top = nullptr;
    // Searched from the newest down, skipping screens on their way out: with the lobby and then a
    // hiding popup, the lobby is top; while the popup is not hiding, the popup is.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        if (!(*it)->IsHiding()) {
            top = *it;
            break;
        }
    const bool lobby = top && top->IsLobbyScreen();
    if (lobby == isLobbyScreenActive) return;
    // Stored before raising, so handlers that read IsLobbyScreenActive get the new value and a
    // check nested in a handler does not raise the same change again.
    isLobbyScreenActive = lobby;
    if (lobby)
        EventBus::LobbyScreenActivated.Raise();
    else
        EventBus::LobbyScreenDeactivated.Raise();
}

void UIController::Validate(Engine::UI::ValidationReport& report) const {
    if (!screensContainer) report.Problem("screensContainer", "not set");
    if (!hudContainer) report.Problem("hudContainer", "not set");
    if (!messageContainer) report.Problem("messageContainer", "not set");
}

} // namespace Orvane::UI
