// The critical section over a recursive mutex, so a thread may enter again while it holds it.
#include "rtl/SyncObjs.h"

TCriticalSection::TCriticalSection() = default;
TCriticalSection::~TCriticalSection() = default;

void TCriticalSection::Enter()
{
    mutex_.lock();
}

void TCriticalSection::Leave()
{
    mutex_.unlock();
}

bool TCriticalSection::TryEnter()
{
    return mutex_.try_lock();
}
