// A critical section as the original's: one thread at a time between Enter and Leave, re-entrant
// for the thread that holds it.
#pragma once

#include <mutex>

#include "rtl/Export.h"
#include "rtl/Object.h"

class RTL_API TCriticalSection : public TObject {
public:
    TCriticalSection();
    ~TCriticalSection() override;

    void Enter();
    void Leave();
    [[nodiscard]] bool TryEnter();
    void Acquire() { Enter(); }
    void Release() { Leave(); }

private:
    std::recursive_mutex mutex_;
};
