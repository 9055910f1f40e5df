// Detaches an event handler for a while and puts it back when the guard goes, also on a throw.
#pragma once

#include "rtl/ScopeGuard.h"

template <class Event>
class THandlerDetach : public TRestoreValue<Event> {
public:
    explicit THandlerDetach(Event& slot) : TRestoreValue<Event>(slot, nullptr) {}
};
