// The padded critical section and the one instance the library builds at load. The instance has
// static storage, so nothing has to free it when the library unloads.
#include "framework/U_FixCriticalSection.h"

TFixCriticalSection::~TFixCriticalSection() = default;

namespace {
TFixCriticalSection secaoCritica;
}  // namespace

TFixCriticalSection& SecaoCriticaUnidade()
{
    return secaoCritica;
}
