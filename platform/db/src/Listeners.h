// A copy of a list of listeners to notify, taken before the first is told, so that one that joins
// or leaves the list meanwhile changes nothing of this round. A few are copied onto the stack.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

template <typename T>
class Listeners {
public:
    explicit Listeners(const std::vector<T*>& list) : count_(list.size())
    {
        if (count_ <= few_.size()) {
            std::copy(list.begin(), list.end(), few_.begin());
        } else {
            many_ = list;
        }
    }
    [[nodiscard]] T* const* begin() const { return count_ <= few_.size() ? few_.data() : many_.data(); }
    [[nodiscard]] T* const* end() const { return begin() + count_; }

private:
    std::size_t count_;
    std::array<T*, 8> few_{};
    std::vector<T*> many_;
};
