// An authored field value that a prototype and all of its instances share. Lists of conditions,
// state names and sprite rules are read from content once and only ever read afterwards, so an
// instance takes a counted reference to the prototype's value instead of a copy: cloning a view
// of thousands of objects copies no lists, and its objects keep no copies in memory.
#pragma once

#include <memory>
#include <utility>

namespace Quillon::Platform {

template <class T>
class Authored {
public:
    // Holds a default-constructed T (without allocating one).
    Authored() = default;
    Authored(T value) : value_(std::make_shared<const T>(std::move(value))) {}  // NOLINT: implicit, like the T it holds

    const T& Get() const { return value_ ? *value_ : Empty(); }
    const T& operator*() const { return Get(); }
    const T* operator->() const { return &Get(); }

    // Range access to a held container.
    auto begin() const { return Get().begin(); }
    auto end() const { return Get().end(); }

private:
    static const T& Empty() {
        static const T empty{};
        return empty;
    }

    std::shared_ptr<const T> value_;
};

}  // namespace Quillon::Platform
