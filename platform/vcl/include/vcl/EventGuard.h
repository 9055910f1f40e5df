// Detaches an event handler for a while and puts it back when the guard goes, also on a throw.
#pragma once

#include <utility>

template <class Event>
class THandlerDetach {
public:
    explicit THandlerDetach(Event& slot) : slot_(slot), saved_(std::move(slot)) { slot_ = nullptr; }
    ~THandlerDetach() { slot_ = std::move(saved_); }
    THandlerDetach(const THandlerDetach&) = delete;
    THandlerDetach& operator=(const THandlerDetach&) = delete;

    // The handler that was attached (it may be empty).
    [[nodiscard]] const Event& Saved() const { return saved_; }

private:
    Event& slot_;
    Event saved_;
};
