// Scope guards, the one way to undo on the way out: an action run when a scope ends (TScopeExit),
// an action run only when an exception leaves it (TScopeFail), and a value set for one scope and
// put back however it ends (TRestoreValue). When the undoing throws while an exception is already
// leaving the scope, the first failure is the one that goes on.
#pragma once

#include <exception>
#include <utility>

// Runs `action` when the scope ends, whether it returns or throws, unless released first.
template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F action) : action_(std::move(action)), exceptions_(std::uncaught_exceptions()) {}
    ~TScopeExit() noexcept(false)
    {
        if (!active_) {
            return;
        }
        if (std::uncaught_exceptions() > exceptions_) {
            try {
                action_();
            } catch (...) {
            }
        } else {
            action_();
        }
    }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    // The action will not run.
    void Release() { active_ = false; }

private:
    F action_;
    int exceptions_;
    bool active_ = true;
};

// Runs `action` only when an exception leaves the scope: the undo of a `catch (...) { ...; throw; }`.
template <class F>
class TScopeFail {
public:
    explicit TScopeFail(F action) : action_(std::move(action)), exceptions_(std::uncaught_exceptions()) {}
    ~TScopeFail()
    {
        if (std::uncaught_exceptions() > exceptions_) {
            try {
                action_();
            } catch (...) {
            }
        }
    }
    TScopeFail(const TScopeFail&) = delete;
    TScopeFail& operator=(const TScopeFail&) = delete;

private:
    F action_;
    int exceptions_;
};

// Keeps the value `target` has, optionally sets a new one, and puts the kept one back on exit.
template <class T>
class TRestoreValue {
public:
    explicit TRestoreValue(T& target) : target_(target), saved_(target) {}
    TRestoreValue(T& target, T value) : target_(target), saved_(std::move(target)) { target_ = std::move(value); }
    ~TRestoreValue() { target_ = std::move(saved_); }
    TRestoreValue(const TRestoreValue&) = delete;
    TRestoreValue& operator=(const TRestoreValue&) = delete;

    // The value that will be put back.
    [[nodiscard]] const T& Saved() const { return saved_; }

private:
    T& target_;
    T saved_;
};
