/*
 * Answers questions about the live scene without changing it: whether a button can be pressed at
 * its centre, which screen is in front, and whether a loading screen is up. Each call reads the
 * current hierarchy and nothing is cached, so a result holds only for the moment it is asked.
 */
#include "game/debug/BotTaps.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Events.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/ScreenBase.h"
#include "game/ui/UIController.h"

namespace Orvane::Debug {

namespace {
// Walks up the parents from `object`, starting with itself; a null object gives false.
bool IsDescendantOrSelf(const Engine::GameObject* object, const Engine::GameObject& of) {
    for (const Engine::Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == &of) return true;
    return false;
}
} // namespace

bool TapPoint(const UI::ButtonUI& button, glm::vec2& point) {
    const Engine::GameObject& object = button.GetGameObject();
    if (!object.ActiveInHierarchy() || !button.IsActiveAndEnabled() || !button.IsInteractable()) return false;
    const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Find(object);
    if (!rect) return false;
    const Engine::UI::Rect area = rect->ScreenRect();
    // A rectangle collapsed to less than one unit in either direction has no useful centre to
    // press.
    if (area.Width < 1.0f || area.Height < 1.0f) return false;
    const glm::vec2 centre = area.Center();
    // The ray may hit a child of the button, such as its label or icon, so descendants count as
    // hits. Anything else in front makes the tap fail. `point` is written only after this test.
    if (!IsDescendantOrSelf(Engine::UI::EventSystem::Raycast(centre).gameObject.Get(), object)) return false;
    point = centre;
    return true;
}

// Goes through the children backwards because later siblings are drawn over earlier ones. Screens
// that are hiding or being destroyed are passed over, so the one beneath is returned while they
// go.
UI::ScreenBase* TopScreen(const UI::UIController& ui) {
    const Engine::UI::RectTransform* container = ui.ScreensContainer();
    if (!container) return nullptr;
    const auto& children = container->GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Engine::GameObject& object = (*it)->GetGameObject();
        if (!object.ActiveInHierarchy() || object.IsDestroying()) continue;
        UI::ScreenBase* screen = object.GetComponent<UI::ScreenBase>();
        if (screen && !screen->IsHiding()) return screen;
    }
    return nullptr;
}

// Looks at every child, not just the front one, and does not ask whether the screen is hiding: it
// counts until its object is inactive.
bool LoadingScreenUp(const UI::UIController& ui) {
    const Engine::UI::RectTransform* container = ui.ScreensContainer();
    if (!container) return false;
    for (const Engine::Transform* child : container->GetTransform().Children()) {
        const Engine::GameObject& object = child->GetGameObject();
        if (object.ActiveInHierarchy() && object.GetComponent<UI::LoadingScreen>()) return true;
    }
    return false;
}

} // namespace Orvane::Debug
