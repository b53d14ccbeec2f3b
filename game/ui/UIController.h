#pragma once
// The screen manager: makes screens by type, finds them, hides and destroys them, and knows whether the
// lobby is the top-most screen. One lives on the root canvas of the start scene (UIController::Instance,
// Global::UIController), with three containers: the head-up container (drawn lowest: the cannon's
// health bar and other battle widgets), the screens container (every screen and popup, in creation
// order, the newest on top) and the message container (short toasts, drawn above everything).
//
// There is no stack. The top-most screen is the last active, non-hiding screen in the screens
// container, and IsLobbyScreenActive follows it: CheckLobbyScreen runs after every ShowScreen, at the
// end of the hide animation of every screen ShowScreen made (before that screen's other OnHidden
// callbacks and before ScreenHidden), after SetScreenEnabled and after DestroyScreen, and raises
// LobbyScreenActivated / LobbyScreenDeactivated only on a change. Toasts never change it.
//
//   ShowScreen<T>(parameters, onShown): a T that is up and not hiding is reused as it is (parameters
//       ignored, Show not called, onShown runs at once, even mid-animation). Otherwise the template
//       "Screens/<T>" is made as the last child of the screens container and shown. A missing template
//       is logged with its path; onShown then still runs, so a flow waiting for it goes on.
//   HideScreen<T>(onHidden): the T that is up (the first one not hiding, else the first one) hides and
//       onHidden runs when its hide animation ends; an inactive T is destroyed at once without
//       animation or events and onHidden runs at once; with no T, onHidden runs at once. Hiding a
//       screen that is already hiding restarts its hide animation; every callback runs at its end.
//   GetScreen<T>: the first T anywhere under the manager, inactive ones included, in hierarchy order.
//   IsOnScreen<T>: whether an active T exists under the manager.
//   DestroyAllScreens: every active screen under the manager except the loading screen goes at once,
//       without animations or screen events (the lobby state is not re-checked).
//   DestroyScreen(s): s.Hide() (so ScreenHide is raised), then s goes at once: OnHidden and
//       ScreenHidden never happen; then the lobby state is re-checked.
//   SetScreenEnabled(s, v): activates or deactivates the screen's object; an inactive screen does not
//       count as top-most.
//   ShowMessage(key): a new toast "Screens/MessageScreen" with the localized text, every call.
// "At once" means: the object is deactivated and marked for destruction now (no lookup finds it any
// more, it draws and receives nothing), and its memory goes at the end of the frame, so a screen may be
// destroyed from inside one of its own button handlers.
//
// Lobby pages are not screens. With no stack, a screen that is hidden is gone, so what must survive
// the player's visits to other tabs lives in pages: components derived from Lobby::LobbyPageBase, made
// as children of the lobby screen from its template and destroyed with it, shown and hidden by their
// tabs (the page's object is activated and deactivated; its OnEnable / OnDisable are its shown /
// hidden). The screen manager neither makes nor finds pages, a tab switch raises no screen event and
// leaves the lobby the top-most screen; a popup a page opens is an ordinary screen over the lobby. The
// page contract in full is in game/ui/lobby/LobbyTabs.h. Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"
#include "game/ui/ScreenBase.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Orvane::UI {

class LoadingScreen;
class MessageScreen;

class UIController : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(UIController)
public:
    static void Describe(Engine::Fields<UIController>& f) {
        f.Field("screensContainer", &UIController::screensContainer)
            .Field("hudContainer", &UIController::hudContainer)
            .Field("messageContainer", &UIController::messageContainer);
    }

    /// The one manager (nullptr before it is created or after it is destroyed).
    static UIController* Instance() { return instance; }

    /// "Screens/" followed by the type's simple name.
    template <class T> static std::string TemplatePath() {
        std::string path = "Screens/";
        path += T::kTypeName;
        return path;
    }

    /// Shows a screen of type T (or reuses the one that is up); nullptr when its template is missing.
    template <class T>
    T* ShowScreen(std::shared_ptr<ScreenParameters> parameters = nullptr,
                  std::function<void()> onShown = {}) {
        static_assert(std::is_base_of_v<ScreenBase, T>);
        if (T* up = FirstNotHiding<T>()) {
            if (onShown) onShown();
            return up;
        }
        return static_cast<T*>(CreateAndShow(
            TemplatePath<T>(), [](Engine::GameObject& o) -> ScreenBase* { return o.GetComponent<T>(); },
            std::move(parameters), std::move(onShown)));
    }
    /// Hides the screen of type T; `onHidden` runs when it is gone (at once when there is none).
    template <class T> void HideScreen(std::function<void()> onHidden = {}) {
        static_assert(std::is_base_of_v<ScreenBase, T>);
        ScreenBase* screen = FirstNotHiding<T>();
        if (!screen) screen = GetScreen<T>();
        HideScreenObject(screen, std::move(onHidden));
    }
    /// The first T under the manager (inactive objects included), or nullptr.
    template <class T> T* GetScreen() const { return GetGameObject().GetComponentInChildren<T>(true); }
    /// Whether an active T exists under the manager.
    template <class T> bool IsOnScreen() const {
        return GetGameObject().GetComponentInChildren<T>(false) != nullptr;
    }

    /// ShowScreen<LoadingScreen>(none, onShown).
    void ShowLoadingScreen(std::function<void()> onShown = {});
    /// HideScreen<LoadingScreen>(onHidden).
    void HideLoadingScreen(std::function<void()> onHidden = {});
    /// Destroys every active screen under the manager except the loading screen; no events.
    void DestroyAllScreens();
    /// Activates or deactivates the screen's object, then re-checks the lobby state.
    void SetScreenEnabled(ScreenBase* screen, bool value);
    /// Starts the screen's hide, destroys it at once (no hidden events), re-checks the lobby state.
    void DestroyScreen(ScreenBase* screen);
    /// Shows a new message toast with the localized text of `messageKey`; nullptr without a template.
    MessageScreen* ShowMessage(std::string_view messageKey);

    /// Parent of head-up elements (the cannon's health bar).
    Engine::UI::RectTransform* HUDContainer() const;
    Engine::UI::RectTransform* ScreensContainer() const;
    Engine::UI::RectTransform* MessageContainer() const;
    /// Whether the top-most screen is the lobby screen.
    bool IsLobbyScreenActive() const { return isLobbyScreenActive; }

    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    template <class T> T* FirstNotHiding() const {
        std::vector<T*> all;
        GetGameObject().GetComponentsInChildren(all, true);
        for (T* s : all)
            if (!s->IsHiding()) return s;
        return nullptr;
    }
    ScreenBase* CreateAndShow(const std::string& templatePath,
                              const std::function<ScreenBase*(Engine::GameObject&)>& find,
                              std::shared_ptr<ScreenParameters> parameters, std::function<void()> onShown);
    void HideScreenObject(ScreenBase* screen, std::function<void()> onHidden);
    void CheckLobbyScreen();
    /// Deactivates the object and destroys it at the end of the frame.
    static void DestroyNow(ScreenBase& screen);
    Engine::UI::RectTransform* ContainerOr(const Engine::Ref<Engine::UI::RectTransform>& container) const;

    static UIController* instance;

    Engine::Ref<Engine::UI::RectTransform> screensContainer;
    Engine::Ref<Engine::UI::RectTransform> hudContainer;
    Engine::Ref<Engine::UI::RectTransform> messageContainer;
    bool isLobbyScreenActive = false;
};

} // namespace Orvane::UI
