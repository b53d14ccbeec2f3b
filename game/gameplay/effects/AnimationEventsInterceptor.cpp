#include "game/gameplay/effects/AnimationEventsInterceptor.h"

ENGINE_REGISTER_COMPONENT(Orvane::AnimationEventsInterceptor);

namespace Orvane {

void AnimationEventsInterceptor::UnsubscribeAll(std::string_view eventName, const void* owner) {
    if (auto it = subscribers.find(eventName); it != subscribers.end()) it->second->UnsubscribeAll(owner);
}

void AnimationEventsInterceptor::FireEvent(std::string_view eventName) {
    auto it = subscribers.find(eventName);
    if (it == subscribers.end()) return;
    // Held for the raise: a handler may destroy this component (and the map) at once.
    std::shared_ptr<Event<>> event = it->second;
    event->Raise();
}

} // namespace Orvane
