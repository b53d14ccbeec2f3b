#pragma once
// Routes named animation events to code: an animation (or anything else) calls FireEvent("Shot") on the
// interceptor of its object, and every handler subscribed to that name runs, in subscription order.
// Handlers follow the game's event rules (game/core/Event.h): a handler is identified by its owner
// and method, an Engine::Object owner that dies is skipped, and changes made while an event fires take
// effect from the next one. A name nobody subscribed to does nothing. Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Event.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane {

class AnimationEventsInterceptor : public Engine::Component {
    ENGINE_COMPONENT(AnimationEventsInterceptor)
public:
    /// Adds a handler (a method of `owner`, or a callable identified by `owner`) for `eventName`.
    template <class C, class F> void Subscribe(std::string_view eventName, C* owner, F&& handler) {
        auto& slot = subscribers[std::string(eventName)];
        if (!slot) slot = std::make_shared<Event<>>();
        slot->Subscribe(owner, std::forward<F>(handler));
    }
    /// Removes that method of `owner` from `eventName`, if the name is known.
    template <class C, class M> void Unsubscribe(std::string_view eventName, C* owner, M method) {
        if (auto it = subscribers.find(std::string(eventName)); it != subscribers.end())
            it->second->Unsubscribe(owner, method);
    }
    /// Removes everything `owner` subscribed to `eventName`, if the name is known.
    void UnsubscribeAll(std::string_view eventName, const void* owner);
    /// Runs the handlers of `eventName`, if any.
    void FireEvent(std::string_view eventName);

private:
    std::map<std::string, std::shared_ptr<Event<>>, std::less<>> subscribers;
};

} // namespace Orvane
