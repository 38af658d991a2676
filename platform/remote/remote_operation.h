// The handle of one asynchronous remote-content operation: its status, its result, how far it
// has come (0 to 1) and why it failed. Awaiting it in a task resumes on the main thread with the
// status. Handles are cheap copies of one shared state; releasing drops the result (a loaded
// asset, a list of locations) for every copy, after which reading the result is a logic error.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/task.h"

namespace Quillon::Platform {

enum class OperationStatus { None, Succeeded, Failed };

inline const char* StatusName(OperationStatus status) {
    switch (status) {
        case OperationStatus::Succeeded: return "Succeeded";
        case OperationStatus::Failed: return "Failed";
        case OperationStatus::None: break;
    }
    return "None";
}

template <class T>
class RemoteOperation {
    struct State {
        T result{};
        std::string error;
        std::function<double()> progress;
        Future<OperationStatus> done;
        bool released = false;
    };

public:
    RemoteOperation() : state_(std::make_shared<State>()) {}

    bool IsValid() const { return !state_->released; }
    bool IsDone() const { return state_->done.IsDone(); }
    OperationStatus Status() const { return IsDone() ? state_->done.Value() : OperationStatus::None; }
    bool Succeeded() const { return Status() == OperationStatus::Succeeded; }
    // The result; on failure, the type's empty value. Throws std::logic_error once released.
    const T& Result() const {
        if (state_->released) throw std::logic_error("the remote-content operation has been released");
        return state_->result;
    }
    const std::string& Error() const { return state_->error; }
    // 0 to 1; 1 once done, whatever the outcome.
    double PercentComplete() const {
        if (IsDone()) return 1;
        return state_->progress ? std::clamp(state_->progress(), 0.0, 1.0) : 0;
    }
    void Release() const {
        state_->released = true;
        state_->result = T{};
        state_->progress = nullptr;
    }

    bool await_ready() const noexcept { return IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { state_->done.await_suspend(h); }
    OperationStatus await_resume() const { return Status(); }
    // Runs `callback` on the main thread once done (at once if already done).
    void Then(std::function<void(OperationStatus)> callback) const {
        state_->done.Then([callback = std::move(callback)](const OperationStatus& s) { callback(s); });
    }

    // For the service that runs the operation (main thread).
    void SetProgress(std::function<double()> progress) const { state_->progress = std::move(progress); }
    void Succeed(T result) const {
        if (IsDone()) return;
        if (!state_->released) state_->result = std::move(result);
        state_->progress = nullptr;
        state_->done.Complete(OperationStatus::Succeeded);
    }
    void Fail(std::string error) const {
        if (IsDone()) return;
        state_->error = std::move(error);
        state_->progress = nullptr;
        state_->done.Complete(OperationStatus::Failed);
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace Quillon::Platform
