// The errors of the keyed tables. A key that the table lacks, or an authored list that names a key
// twice, is an authoring fault, so both errors carry the key to make the fault easy to find.
#pragma once

#include <concepts>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quillon::Common::Scripts::Tool {

// A read of a key the table does not hold. Nothing is created or defaulted.
class KeyNotFoundError : public std::out_of_range {
public:
    explicit KeyNotFoundError(std::string key);
    const std::string& Key() const { return key_; }

private:
    std::string key_;
};

// An add of a key the map already holds.
class DuplicateKeyError : public std::invalid_argument {
public:
    explicit DuplicateKeyError(std::string key);
    const std::string& Key() const { return key_; }

private:
    std::string key_;
};

// The text of a key for the messages above.
template <class TKey>
std::string KeyText(const TKey& key) {
    if constexpr (std::is_convertible_v<const TKey&, std::string_view>)
        return std::string(std::string_view(key));
    else if constexpr (std::is_enum_v<TKey>)
        return std::to_string(static_cast<std::underlying_type_t<TKey>>(key));
    else if constexpr (std::is_arithmetic_v<TKey>)
        return std::to_string(key);
    else
        return "(key of a non-text type)";
}

}  // namespace Quillon::Common::Scripts::Tool
