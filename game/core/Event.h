#pragma once
// One global event with up to two payload values.
//
//     EventBus::LevelStarted.Subscribe(this, &Cannon::OnLevelStarted);
//     EventBus::LevelStarted.Unsubscribe(this, &Cannon::OnLevelStarted);
//     EventBus::CurrencyAmountChanged.Subscribe(this, [this](ECurrencyType c) { Refresh(c); });
//     EventBus::CurrencyAmountChanged.Raise(ECurrencyType::Soft);
//
// Raise calls every listener synchronously, in subscription order, and returns after the last one; an
// event raised inside a handler runs its listeners at once, nested. A handler is identified by its
// object and method: subscribing it twice makes it run twice per raise, and Unsubscribe removes all of
// its registrations. A lambda subscribed with an owner is identified by the owner only: UnsubscribeAll
// removes it (and the owner's methods). Subscriptions and unsubscriptions made during a raise take
// effect from the next raise (the raise walks the list as it was when it began).
//
// Subscribers that die without unsubscribing are never called: when the owner is an Engine::Object
// the event holds a generation-checked Ref, skips the owner once it is destroyed and drops its entries.
// Plain (non-object) owners must unsubscribe before they die. Main thread only.
#include "engine/scene/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Orvane {

/// What every event shares: clearing (tests) and a listener count.
class EventBase {
public:
    EventBase();
    virtual ~EventBase();
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    /// Removes every listener.
    virtual void Clear() = 0;
    /// Number of registrations (dead owners included until the next raise drops them).
    virtual size_t ListenerCount() const = 0;
    /// Removes every listener of every event (tests).
    static void ClearAll();
};

template <class... Args> class Event final : public EventBase {
    static_assert(sizeof...(Args) <= 2, "events carry at most two payload values");

public:
    /// Subscribes a method of `owner`, or a callable identified by `owner`.
    template <class C, class F> void Subscribe(C* owner, F&& handler) {
        Listener l;
        l.owner = static_cast<const void*>(owner);
        if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>) {
            l.ownerType = &typeid(C);
            l.hasMethod = true;
            l.method = MethodKey(handler);
            l.call = [owner, handler](Args... args) { (owner->*handler)(args...); };
        } else {
            static_assert(std::is_invocable_v<F, Args...>, "the handler does not take this event's payload");
            l.call = std::function<void(Args...)>(std::forward<F>(handler));
        }
        if constexpr (std::is_base_of_v<Engine::Object, C>) {
            l.tracked = true;
            l.ref = Engine::Ref<Engine::Object>(static_cast<const Engine::Object*>(owner));
        }
        Mutable().push_back(std::move(l));
    }
    /// Subscribes a plain function or a lambda without an owner (it cannot be unsubscribed by identity).
    template <class F> void Subscribe(F&& handler) {
        static_assert(std::is_invocable_v<F, Args...>, "the handler does not take this event's payload");
        Listener l;
        l.call = std::function<void(Args...)>(std::forward<F>(handler));
        Mutable().push_back(std::move(l));
    }
    /// Removes every registration of this method of this owner.
    template <class C, class M> void Unsubscribe(C* owner, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        if (!listeners) return;
        const void* key = static_cast<const void*>(owner);
        auto bytes = MethodKey(method);
        RemoveIf([&](const Listener& l) {
            return l.hasMethod && l.owner == key && *l.ownerType == typeid(C) && l.method == bytes;
        });
    }
    /// Removes every registration of an owner (its methods and its lambdas).
    void UnsubscribeAll(const void* owner) {
        if (!listeners || !owner) return;
        RemoveIf([&](const Listener& l) { return l.owner == owner; });
    }

    /// Calls every listener in subscription order.
    void Raise(Args... args) {
        if (!listeners || listeners->empty()) return;
        // The list as it is now: changes made by handlers go to a copy and apply from the next raise.
        std::shared_ptr<const std::vector<Listener>> snapshot = listeners;
        bool sawDead = false;
        for (const Listener& l : *snapshot) {
            if (l.tracked && !l.ref) {
                sawDead = true;
                continue;
            }
            l.call(args...);
        }
        if (sawDead) RemoveIf([](const Listener& l) { return l.tracked && !l.ref; });
    }

    void Clear() override { listeners.reset(); }
    size_t ListenerCount() const override { return listeners ? listeners->size() : 0; }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        const void* owner = nullptr;
        const std::type_info* ownerType = nullptr;
        bool hasMethod = false;
        MethodBytes method{};
        bool tracked = false;
        Engine::Ref<Engine::Object> ref;
        std::function<void(Args...)> call;
    };

    template <class M> static MethodBytes MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(MethodBytes), "unexpected member function pointer size");
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }

    /// The list, copied first if a raise is walking it.
    std::vector<Listener>& Mutable() {
        if (!listeners)
            listeners = std::make_shared<std::vector<Listener>>();
        else if (listeners.use_count() > 1)
            listeners = std::make_shared<std::vector<Listener>>(*listeners);
        return *listeners;
    }
    template <class P> void RemoveIf(P&& predicate) {
        if (!listeners) return;
        bool any = false;
        for (const Listener& l : *listeners)
            if (predicate(l)) any = true;
        if (any) std::erase_if(Mutable(), predicate);
    }

    std::shared_ptr<std::vector<Listener>> listeners;
};

} // namespace Orvane
