/*
 * Holds the teardown of a run, which also serves one only partly built.
 */
#include "platform/host/run.h"

namespace Quillon::Platform {

Run::Run() = default;

Run::~Run() {
    // Null when Build failed before it had made the world.
    if (world_) world_->TearDown();
    while (!owned_.empty()) {
        owned_.back().uninstall();
        owned_.pop_back();
    }
}

}  // namespace Quillon::Platform
