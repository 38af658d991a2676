// The instance of a service that the run uses (device, save store, audio output, HTTP client,
// pointer input), reachable from anywhere once the host has made it current. `T` derives from
// RunService<T> and names what is missing with `static constexpr const char* kNoCurrent`.
#pragma once

#include <atomic>
#include <stdexcept>

namespace Quillon::Platform {

template <class T>
class RunService {
public:
    // Throws std::logic_error (with T::kNoCurrent) when none has been made current.
    static T& Current() {
        RunService* current = Slot().load();
        if (!current) throw std::logic_error(T::kNoCurrent);
        return static_cast<T&>(*current);
    }
    static T* CurrentIfAny() { return static_cast<T*>(Slot().load()); }
    static bool HasCurrent() { return Slot().load() != nullptr; }
    void MakeCurrent() { Slot().store(this); }

protected:
    RunService() = default;
    RunService(const RunService&) = delete;
    RunService& operator=(const RunService&) = delete;
    // A service that goes away stops being the current one (unless another has taken its place).
    ~RunService() {
        RunService* self = this;
        Slot().compare_exchange_strong(self, nullptr);
    }

private:
    static std::atomic<RunService*>& Slot() {
        static std::atomic<RunService*> slot{nullptr};
        return slot;
    }
};

}  // namespace Quillon::Platform
