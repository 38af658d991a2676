// C++20 coroutine tasks for the main thread. A task is lazy: it runs when it is awaited or when
// the World starts it as a root. Every resumption after a wait happens on the main thread in step
// 5 of the frame loop. A root started with an owner is cancelled (its frames destroyed, never
// resumed again) when the owner is destroyed.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scheduler.h"

namespace Quillon::Platform {

// Shared by every frame of one root task: the scheduler checks it before each resumption.
struct TaskRoot {
    Scheduler* scheduler = nullptr;
    std::coroutine_handle<> handle;
    WeakLife owner;
    bool hasOwner = false;
    bool done = false;
    std::exception_ptr error;  // what escaped the root coroutine

    bool Alive() const { return handle && !done && !(hasOwner && owner.expired()); }
};

struct TaskPromiseBase {
    std::shared_ptr<TaskRoot> root;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto& p = h.promise();
            if (p.continuation) return p.continuation;
            if (p.root) {
                p.root->done = true;
                p.root->error = p.error;
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

// Resumes `h` from the scheduler if its root is still alive at that moment.
inline void ResumeLater(const std::shared_ptr<TaskRoot>& root, std::coroutine_handle<> h, double delaySeconds, bool nextFrame) {
    std::weak_ptr<TaskRoot> weak = root;
    auto resume = [weak, h] {
        if (auto r = weak.lock(); r && r->Alive()) h.resume();
    };
    if (nextFrame)
        root->scheduler->NextFrame(resume);
    else if (delaySeconds > 0)
        root->scheduler->After(delaySeconds, resume);
    else
        root->scheduler->Soon(resume);
}

template <class T = void>
class Task;

namespace detail {
template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};
template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};
}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() { Destroy(); }

    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        h_.promise().continuation = parent;
        h_.promise().root = parent.promise().root;
        return h_;
    }
    T await_resume() {
        auto& p = h_.promise();
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() { return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this)); }
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// co_await Delay(seconds): resumes in step 5 of the first frame whose time reaches the deadline.
struct Delay {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        ResumeLater(h.promise().root, h, seconds, seconds <= 0);
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in step 5 of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { ResumeLater(h.promise().root, h, 0, true); }
    void await_resume() const noexcept {}
};

// A result that arrives later (a download, a dialog answer). Complete it on the main thread;
// awaiting tasks resume in step 5 of the same frame.
template <class T>
class Future {
    struct State {
        std::optional<T> value;
        std::vector<std::pair<std::weak_ptr<TaskRoot>, std::coroutine_handle<>>> waiters;
        std::vector<std::function<void(const T&)>> callbacks;
    };

public:
    Future() : state_(std::make_shared<State>()) {}

    bool IsDone() const { return state_->value.has_value(); }
    const T& Value() const { return *state_->value; }

    void Complete(T value) const {
        if (state_->value) return;
        state_->value.emplace(std::move(value));
        auto waiters = std::move(state_->waiters);
        for (auto& [weak, h] : waiters)
            if (auto root = weak.lock(); root && root->Alive()) ResumeLater(root, h, 0, false);
        auto callbacks = std::move(state_->callbacks);
        for (auto& cb : callbacks) cb(*state_->value);
    }
    // Runs `callback` on completion (at once if already complete).
    void Then(std::function<void(const T&)> callback) const {
        if (state_->value)
            callback(*state_->value);
        else
            state_->callbacks.push_back(std::move(callback));
    }

    bool await_ready() const noexcept { return IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        state_->waiters.emplace_back(h.promise().root, h);
    }
    T await_resume() const { return *state_->value; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace Quillon::Platform
