// An authored field value that a prototype and all of its instances share. Lists of conditions,
// state names and sprite rules are read from content once and only ever read afterwards, so an
// instance takes a counted reference to the prototype's value instead of a copy: cloning a view
// of thousands of objects copies no lists, and its objects keep no copies in memory. The loader
// also gives the prototypes of one file one value for equal JSON (authored_pool.h).
//
// The rule that makes sharing sound: the held value is never written once read. Nothing reaches
// it but const access; scripts, tweens and a reload that change such a field assign a new value
// to that one component, and every other holder keeps what it had.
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
    // A value that other fields hold as well (the loader shares the equal values of one file).
    explicit Authored(std::shared_ptr<const T> shared) : value_(std::move(shared)) {}

    const T& Get() const { return value_ ? *value_ : Empty(); }
    const T& operator*() const { return Get(); }
    const T* operator->() const { return &Get(); }

    const std::shared_ptr<const T>& Shared() const { return value_; }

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
