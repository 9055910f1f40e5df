// A critical section padded so that two instances never share a processor cache line.
// The library builds one when it loads; nothing enters it.
#pragma once

#include <cstddef>
#include <mutex>

#include "rtl/Object.h"

class alignas(64) TFixCriticalSection : public TObject {
public:
    TFixCriticalSection() = default;
    ~TFixCriticalSection() override;

    void Enter() { FSection.lock(); }
    void Leave() { FSection.unlock(); }
    [[nodiscard]] bool TryEnter() { return FSection.try_lock(); }

private:
    std::mutex FSection;
    [[maybe_unused]] char FDummy[64] = {};
};

// The instance built at load.
TFixCriticalSection& SecaoCriticaUnidade();
