/*
 * Builds the message and keeps the key for both table errors.
 */
#include "common/escape_room/state/key_errors.h"

#include <utility>

namespace Quillon::Common::Scripts::Tool {

// The base is initialised before key_, so the message reads key before it is moved from.
KeyNotFoundError::KeyNotFoundError(std::string key)
    : std::out_of_range("the key '" + key + "' is not in the table"), key_(std::move(key)) {}

DuplicateKeyError::DuplicateKeyError(std::string key)
    : std::invalid_argument("the key '" + key + "' is already in the table"), key_(std::move(key)) {}

}  // namespace Quillon::Common::Scripts::Tool
