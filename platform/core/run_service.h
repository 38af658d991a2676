// How game code reaches the services of the run: `T::Current()` for every T that derives from
// RunService<T> (the world, device, save store, settings, audio output, HTTP client, pointer
// input, tweens, analytics, ...). Only a Run installs instances, for exactly as long as it owns
// them; see platform/host/run.h.
#pragma once

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Quillon::Platform {

class Run;

// The installed instances of one type, most recent last. Runs need not end in the order they
// began (a test may build a second run while the first lives), so removing an instance takes it
// out wherever it stands and the current one is the newest that is still installed.
template <class T>
class RunSlot {
public:
    static T* Top() { return top().load(std::memory_order_acquire); }

    // `id` tells the instance apart on removal (a base-class address, valid in destructors).
    static void Install(T* instance, const void* id) {
        std::lock_guard lock(mutex());
        stack().push_back({instance, id});
        top().store(instance, std::memory_order_release);
    }
    static void Remove(const void* id) {
        std::lock_guard lock(mutex());
        auto& s = stack();
        std::erase_if(s, [id](const Entry& e) { return e.id == id; });
        top().store(s.empty() ? nullptr : s.back().instance, std::memory_order_release);
    }

private:
    struct Entry {
        T* instance;
        const void* id;
    };
    static std::atomic<T*>& top() {
        static std::atomic<T*> value{nullptr};
        return value;
    }
    static std::vector<Entry>& stack() {
        static std::vector<Entry> value;
        return value;
    }
    static std::mutex& mutex() {
        static std::mutex value;
        return value;
    }
};

// `T` derives from RunService<T> and names what is missing with
// `static constexpr const char* kNoCurrent`.
template <class T>
class RunService {
public:
    // The instance of the current run. Throws std::logic_error (with T::kNoCurrent) when no run
    // has one.
    static T& Current() {
        T* current = RunSlot<T>::Top();
        if (!current) throw std::logic_error(T::kNoCurrent);
        return *current;
    }
    static T* CurrentIfAny() { return RunSlot<T>::Top(); }
    static bool HasCurrent() { return RunSlot<T>::Top() != nullptr; }

protected:
    RunService() = default;
    RunService(const RunService&) = delete;
    RunService& operator=(const RunService&) = delete;
    // An instance that goes away is never left installed, even if its run did not remove it.
    ~RunService() { RunSlot<T>::Remove(this); }

private:
    friend class Run;
    void InstallInRun() { RunSlot<T>::Install(static_cast<T*>(this), this); }
    void RemoveFromRun() { RunSlot<T>::Remove(this); }
};

}  // namespace Quillon::Platform
