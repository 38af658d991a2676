#include "platform/core/field_copies.h"

#include <algorithm>

namespace Quillon::Platform {

FieldCopies::FieldCopies(std::vector<Field> fields) {
    std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.offset < b.offset; });
    for (const Field& f : fields) {
        if (!steps_.empty()) {
            Field& last = steps_.back();
            // The same member under a second name is copied once.
            if (f.offset == last.offset && f.size == last.size && f.assign == last.assign) continue;
            // Only fields that touch are joined: bytes between two fields may belong to a member
            // content cannot set, which each instance keeps fresh.
            if (!f.assign && !last.assign && last.offset + static_cast<std::ptrdiff_t>(last.size) == f.offset) {
                last.size += f.size;
                continue;
            }
        }
        steps_.push_back(f);
    }
}

}  // namespace Quillon::Platform
