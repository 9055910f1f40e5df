// The pool of record memory. It keeps what closed datasets gave back, in classes of powers of two
// from one block up, to a bound, so a process that opens queries one after another reuses their
// pages instead of faulting in fresh ones; past the bound memory goes back to the heap.
#include "RecordStore.h"

#include <array>
#include <mutex>

#include "db/DataSet.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block goes back to the heap, so a stale read is caught.
constexpr std::size_t kKeptBytes = 0;
#else
constexpr std::size_t kKeptBytes = std::size_t{64} << 20;
#endif
constexpr std::size_t kClasses = 11;  // one block up to 1024 blocks (64 MiB)
// Smaller requests (a small dataset's lists) go to the heap as they are.
constexpr std::size_t kSmallest = 16 * 1024;

// Set once the pool is destroyed (at exit or unload): datasets that outlive it free to the heap.
bool poolGone = false;

struct Pool {
    std::mutex mutex;
    std::array<std::vector<void*>, kClasses> free;
    std::size_t keptBytes = 0;
    ~Pool()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (auto& list : free) {
            for (void* b : list) {
                ::operator delete(b);
            }
            list.clear();
        }
        poolGone = true;
    }
};

Pool& pool()
{
    static Pool p;
    return p;
}

// The class of a request and the bytes it is given; kClasses when it is not pooled.
std::size_t classOf(std::size_t bytes, std::size_t& rounded)
{
    rounded = TBlockPool::kSize;
    for (std::size_t c = 0; c < kClasses; ++c, rounded *= 2) {
        if (bytes <= rounded) {
            return c;
        }
    }
    rounded = bytes;
    return kClasses;
}

}  // namespace

void* TBlockPool::Take(std::size_t bytes)
{
    if (bytes < kSmallest) {
        return ::operator new(bytes);
    }
    std::size_t rounded = 0;
    const std::size_t c = classOf(bytes, rounded);
    if (c < kClasses && !poolGone) {
        Pool& p = pool();
        const std::lock_guard<std::mutex> lock(p.mutex);
        if (!p.free[c].empty()) {
            void* b = p.free[c].back();
            p.free[c].pop_back();
            p.keptBytes -= rounded;
            return b;
        }
    }
    return ::operator new(rounded);
}

void TBlockPool::Give(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr) {
        return;
    }
    std::size_t rounded = 0;
    const std::size_t c = bytes < kSmallest ? kClasses : classOf(bytes, rounded);
    if (c < kClasses && !poolGone) {
        Pool& p = pool();
        const std::lock_guard<std::mutex> lock(p.mutex);
        if (!poolGone && p.keptBytes + rounded <= kKeptBytes) {
            try {
                p.free[c].push_back(block);
                p.keptBytes += rounded;
                return;
            } catch (...) {
            }
        }
    }
    ::operator delete(block);
}

void* TakeDataSetMemory(std::size_t bytes)
{
    return TBlockPool::Take(bytes);
}

void GiveDataSetMemory(void* memory, std::size_t bytes) noexcept
{
    TBlockPool::Give(memory, bytes);
}
