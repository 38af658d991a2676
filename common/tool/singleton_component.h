// The two singleton bases every manager and app-wide service derives from. `T` is the derived
// class itself and declares `static constexpr const char* kFullTypeName` for the lookup log line.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::Tool {

// Logged after the full type name when no scene object carries the component.
inline constexpr const char* kNoSingletonSentence = " がアタッチされているオブジェクトがシーン内に存在しません。";

// A component needs a singleton the loaded scenes do not carry: an authoring fault of the
// content. Thrown out of the component's life point, it is logged with the object's path and the
// frame goes on.
class MissingSingletonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template <class T, Platform::LogLevel MissingLevel>
class SingletonBase : public Platform::Component {
public:
    // The registered instance, or the first active one found in the loaded scenes.
    static T* Instance() {
        if (T* t = instance_.Get()) return t;
        if (Platform::World* world = Platform::World::CurrentIfAny())
            if (T* found = world->FindFirstComponent<T>()) {
                instance_ = found;
                return found;
            }
        Platform::Log::Write(MissingLevel, std::string(T::kFullTypeName) + kNoSingletonSentence);
        return nullptr;
    }

    // Instance() for callers that cannot go on without it: after the lookup's own log line, throws
    // MissingSingletonError instead of returning absent.
    static T& RequiredInstance() {
        if (T* t = Instance()) return *t;
        throw MissingSingletonError(std::string(T::kFullTypeName) + " is required but no scene object carries it");
    }

protected:
    SingletonBase() = default;

    // For managers that live as long as their scene.
    bool SetSingleton() {
        if (T* current = instance_.Get()) return KeepOrRemove(current);
        instance_ = Self();
        return true;
    }

    // For app-wide services: the first copy survives scene loads, later copies remove themselves.
    bool CreateDontDestroyOnLoad() {
        if (T* current = instance_.Get()) return KeepOrRemove(current);
        Platform::Log::Info("DontDestroyOnLoad: " + gameObject().Name());
        world().DontDestroyOnLoad(gameObject());
        instance_ = Self();
        return true;
    }

private:
    T* Self() { return static_cast<T*>(this); }
    bool KeepOrRemove(T* current) {
        if (current == Self()) return true;
        world().Destroy(gameObject());
        return false;
    }

    static inline Platform::Ref<T> instance_;
};

}  // namespace detail

template <class T>
class SingletonComponent : public detail::SingletonBase<T, Platform::LogLevel::Warning> {
protected:
    using detail::SingletonBase<T, Platform::LogLevel::Warning>::SingletonBase;
};

// Same as SingletonComponent for components whose authored data holds tables; a failed lookup is
// an error.
template <class T>
class SingletonSerializedComponent : public detail::SingletonBase<T, Platform::LogLevel::Error> {
protected:
    using detail::SingletonBase<T, Platform::LogLevel::Error>::SingletonBase;
};

}  // namespace Quillon::Common::Scripts::Tool
