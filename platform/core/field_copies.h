// How one component type's authored fields go from a prototype to a fresh instance. Content
// instantiates templates many times over, so the copy is composed once, when the type registers:
// fields that are trivially copyable and lie side by side in the object are copied as one run of
// bytes, and every other field by its own typed assignment through a plain function pointer.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

namespace Quillon::Platform {

class Component;

class FieldCopies {
public:
    // Where one field lies: its distance in bytes from the Component base of the registered type
    // (the same for every object of that type), and how it is copied. A null `assign` copies
    // `size` bytes as they are.
    struct Field {
        std::ptrdiff_t offset;
        std::size_t size;
        void (*assign)(void* to, const void* from);
    };

    FieldCopies() = default;
    // Orders the fields by place, drops one registered twice, and joins byte copies that touch.
    explicit FieldCopies(std::vector<Field> fields);

    // `to` and `from` are two objects of the type the fields were taken from. Inline: it runs
    // for every component of every instance.
    void Apply(Component& to, const Component& from) const {
        auto* const toBytes = reinterpret_cast<std::byte*>(&to);
        const auto* const fromBytes = reinterpret_cast<const std::byte*>(&from);
        for (const Field& f : steps_) {
            if (f.assign)
                f.assign(toBytes + f.offset, fromBytes + f.offset);
            else
                CopyBytes(toBytes + f.offset, fromBytes + f.offset, f.size);
        }
    }

    // The copies in the order Apply makes them: each field, or run of touching fields, once.
    const std::vector<Field>& Steps() const { return steps_; }

private:
    // Most runs are a flag, a number or a few of them: copies of those sizes are inlined moves.
    static void CopyBytes(std::byte* to, const std::byte* from, std::size_t size) {
        switch (size) {
            case 1: std::memcpy(to, from, 1); break;
            case 2: std::memcpy(to, from, 2); break;
            case 4: std::memcpy(to, from, 4); break;
            case 8: std::memcpy(to, from, 8); break;
            case 12: std::memcpy(to, from, 12); break;
            case 16: std::memcpy(to, from, 16); break;
            default: std::memcpy(to, from, size); break;
        }
    }

    std::vector<Field> steps_;
};

}  // namespace Quillon::Platform
