/*
 * Keeps a registry of every live event, created on first use so static events can register in any
 * initialization order.
 */
#include "game/core/Event.h"

namespace Orvane {
namespace {
std::vector<EventBase*>& AllEvents() {
    static std::vector<EventBase*> events;
    return events;
}
} // namespace

EventBase::EventBase() {
    AllEvents().push_back(this);
}

EventBase::~EventBase() {
    std::erase(AllEvents(), this);
}

void EventBase::ClearAll() {
    for (EventBase* e : AllEvents())
        e->Clear();
}

} // namespace Orvane
