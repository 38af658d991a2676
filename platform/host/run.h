// One run of the game: the world and every service around it, owned in one place. RunBuilder
// (run_builder.h) makes it; see there for what a run holds and in which order.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/content/content_store.h"
#include "platform/core/run_service.h"
#include "platform/core/world.h"

namespace Quillon::Platform {

class Run {
public:
    // Ends the run: the world's last life points run while every service is still there, then
    // the services go in the reverse order of their making, the world last.
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    World& world() const { return *world_; }
    ContentStore& content() const { return *content_; }

    // The instance this run owns of the implementation or service type T, for the host that
    // built the run (a test's headless device, the window's audio output). Game code reaches a
    // service through T::Current() instead. Throws std::logic_error when the run has none.
    template <class T>
    T& Get() const {
        if (T* found = Find<T>()) return *found;
        throw std::logic_error(std::string("this run has no ") + typeid(T).name());
    }
    template <class T>
    bool Has() const {
        return Find<T>() != nullptr;
    }

    // Takes `instance` into the run and makes it the current `Service` (a RunService base of
    // Impl) until the run ends. Services are added by RunBuilder; hosts do not call this.
    template <class Service, class Impl>
    Impl& Own(std::unique_ptr<Impl> instance) {
        static_assert(std::is_base_of_v<RunService<Service>, Service> && std::is_base_of_v<Service, Impl>);
        Impl* impl = instance.get();
        Service* service = impl;
        service->InstallInRun();
        // The most derived object, so Get finds a headless device handed in as DeviceServices.
        void* mostDerived = impl;
        if constexpr (std::is_polymorphic_v<Impl>) mostDerived = dynamic_cast<void*>(impl);
        owned_.push_back({std::shared_ptr<void>(std::move(instance)), typeid(*impl), mostDerived, typeid(Service),
                          service, [service] { service->RemoveFromRun(); }});
        return *impl;
    }
    // A plain value of the run (its deployment settings), current through RunSlot<T>.
    template <class T>
    const T& OwnValue(T value) {
        auto held = std::make_shared<T>(std::move(value));
        T* raw = held.get();
        RunSlot<T>::Install(raw, raw);
        owned_.push_back({held, typeid(T), raw, typeid(T), raw, [raw] { RunSlot<T>::Remove(raw); }});
        return *raw;
    }

private:
    friend class RunBuilder;
    Run();

    struct Owned {
        std::shared_ptr<void> object;
        std::type_index implementation;
        void* implementationAddress;
        std::type_index service;
        void* serviceAddress;
        std::function<void()> uninstall;
    };
    template <class T>
    T* Find() const {
        for (const Owned& o : owned_) {
            if (o.implementation == typeid(T)) return static_cast<T*>(o.implementationAddress);
            if (o.service == typeid(T)) return static_cast<T*>(o.serviceAddress);
        }
        return nullptr;
    }
    std::unique_ptr<ContentStore> content_;
    World* world_ = nullptr;
    std::vector<Owned> owned_;  // in the order of making, the world first
};

}  // namespace Quillon::Platform
