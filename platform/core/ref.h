// Checked handles to scene objects and components. A Ref reads as absent once its target has
// been destroyed, so game code can hold references across frames without dangling.
#pragma once

#include <stdexcept>
#include <type_traits>

#include "platform/core/life_token.h"

namespace Quillon::Platform {

class MissingReferenceError : public std::logic_error {
public:
    MissingReferenceError() : std::logic_error("the referenced scene object has been destroyed") {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = target->Life();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    T& Checked() const {
        T* p = Get();
        if (!p) throw MissingReferenceError();
        return *p;
    }
    void Reset() { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    WeakLife life_;
};

}  // namespace Quillon::Platform
