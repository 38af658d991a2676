/*
 * Links a click to OpenStorePage, which asks PLAYSTORE_URL for the address at each click and hands
 * it to OpenLink.
 */
#include "home/ui/room_item/store_button.h"

#include "common/constants/constants.h"
#include "common/ui/dialog_patterns.h"

namespace Quillon::Home::Scripts::UI::RoomItem {

namespace {
void OpenStorePage() { Common::Scripts::EscapeRoom::UI::Base::DialogPatterns::OpenLink(Common::Scripts::Constants::PLAYSTORE_URL()); }
}  // namespace

void StoreButton::OnStart() { AddClickListener(OpenStorePage); }

}  // namespace Quillon::Home::Scripts::UI::RoomItem
