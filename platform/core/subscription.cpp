/*
 * Ends registrations by running their stored release action at most once, either through a single
 * handle or through a bag that empties itself in rounds.
 */
#include "platform/core/subscription.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace Quillon::Platform {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        end_ = std::exchange(other.end_, nullptr);
    }
    return *this;
}

void Subscription::Dispose() {
    if (!end_) return;
    // Cleared before it runs, so a release that reaches this handle again does nothing.
    std::function<void()> end = std::exchange(end_, nullptr);
    end();
}

void Subscription::AddTo(GameObject& owner) && { owner.Subscriptions().Add(std::move(*this)); }
void Subscription::AddTo(Component& owner) && { owner.Subscriptions().Add(std::move(*this)); }

void SubscriptionBag::EndAll() {
    // A release may add handles to this bag; they land in the emptied list, not the one being
    // walked, and the next round ends them.
    while (!Empty()) {
        std::vector<Subscription> ending = std::move(held_->subscriptions);
        held_->subscriptions.clear();
        for (Subscription& s : ending) s.Dispose();
    }
}

std::vector<std::function<void()>> SubscriptionBag::TakeEndActions() {
    // A bag that never held anything has no lists yet.
    if (!held_) return {};
    return std::exchange(held_->endActions, {});
}

}  // namespace Quillon::Platform
