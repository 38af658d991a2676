// Every component type the game registers gives each of its authored fields a value of its own when
// it is default-initialised, as components are made: no field of a fresh component is whatever its
// memory held before.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/game/registration.h"
#include "platform/core/component_registry.h"

using namespace Quillon::Platform;

namespace {

// The bytes of a component constructed in storage filled with `fill`, taken before it is destroyed.
std::vector<unsigned char> ConstructedOver(const ComponentTypeInfo& type, unsigned char fill, std::ptrdiff_t& base) {
    const std::size_t align = alignof(std::max_align_t);
    void* memory = ::operator new(type.size, std::align_val_t{align});
    std::memset(memory, fill, type.size);
    Component* c = type.construct(memory);
    base = reinterpret_cast<std::byte*>(c) - static_cast<std::byte*>(memory);
    std::vector<unsigned char> bytes(type.size);
    std::memcpy(bytes.data(), memory, type.size);
    c->~Component();
    ::operator delete(memory, std::align_val_t{align});
    return bytes;
}

// The authored fields copied as plain bytes that kept the fill under both constructions, as
// "[from, to)" texts: such a field copies whatever its prototype's memory held into every instance
// where content leaves it out. (Fields of class type are their constructors' to define; an empty
// string's unused buffer is no fault.)
std::vector<std::string> LeftAsFound(const ComponentTypeInfo& type) {
    std::ptrdiff_t base = 0;
    const std::vector<unsigned char> a = ConstructedOver(type, 0xA5, base);
    const std::vector<unsigned char> b = ConstructedOver(type, 0x5A, base);
    std::vector<std::string> faults;
    for (const FieldCopies::Field& f : type.copies.Steps()) {
        if (f.assign) continue;
        const auto from = static_cast<std::size_t>(base + f.offset);
        for (std::size_t i = from; i < from + f.size; ++i)
            if (a[i] == 0xA5 && b[i] == 0x5A) {
                faults.push_back("[" + std::to_string(i) + ", " + std::to_string(from + f.size) + ")");
                break;
            }
    }
    return faults;
}

TEST(ComponentInitialisation, EveryRegisteredTypeGivesEachAuthoredFieldItsOwnValue) {
    Quillon::Game::RegisterGameTypes();
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    const std::vector<std::string> names = registry.Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const ComponentTypeInfo& type = *registry.Find(name);
        for (const std::string& fault : LeftAsFound(type))
            ADD_FAILURE() << type.fullName << ": bytes " << fault << " keep what the memory held; give the member an initialiser";
    }
}

// The check itself: a plain field without an initialiser is found, a string left empty is not.
struct Uninitialised : Component {
    std::string text;
    bool flag = false;
    int32_t count;
};

TEST(ComponentInitialisation, APlainFieldWithoutAnInitialiserIsFound) {
    ComponentTypeInfo type;
    type.size = sizeof(Uninitialised);
    type.construct = [](void* memory) -> Component* { return ::new (memory) Uninitialised; };
    Uninitialised probe;  // only for the members' places
    const auto at = [&](const void* member) {
        return static_cast<const std::byte*>(member) - reinterpret_cast<const std::byte*>(static_cast<const Component*>(&probe));
    };
    const auto copyText = [](void* to, const void* from) { *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); };
    type.copies = FieldCopies({{at(&probe.text), sizeof(std::string), copyText},
                               {at(&probe.flag), sizeof(bool), nullptr},
                               {at(&probe.count), sizeof(int32_t), nullptr}});
    const std::vector<std::string> faults = LeftAsFound(type);
    ASSERT_EQ(faults.size(), 1u);
    const std::size_t countAt = static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&probe.count) - reinterpret_cast<const std::byte*>(&probe));
    EXPECT_EQ(faults[0].substr(0, faults[0].find(',')), "[" + std::to_string(countAt)) << faults[0];
}

}  // namespace
