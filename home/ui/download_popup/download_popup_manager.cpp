/*
 * Runs the download dialog of one room through its states: offer, downloading, then done or
 * failed. Init remembers the room's id and version, shows the offer and starts a task that fills
 * in the download size. A press on StartButton switches to downloading and starts StartDownload,
 * whose result leads to OnDownloadSucceeded or OnDownloadFailed. Every change of state goes
 * through Show, which sets the visibility of all the elements at once, and the version is recorded
 * before the done state appears.
 */
#include "home/ui/download_popup/download_popup_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "common/constants/constants.h"
#include "common/content/remote_content_operator.h"
#include "common/ui/button_builder.h"
#include "platform/content/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_services.h"
#include "platform/localisation/localisation.h"
#include "platform/save/save_store.h"

namespace Quillon::Home::Scripts::UI::DownloadPopup {

using Common::Scripts::Content::RemoteContentOperator;
namespace Log = Platform::Log;

namespace {

constexpr const char* kSizePlaceholder = "xxx.xxx";

// The decimal mark of the device's number format, by its system language: the languages whose
// common number format writes a decimal comma; every other one writes a point.
char DeviceDecimalMark() {
    // Entries are compared with the whole language string: "de" gives a comma, while a form with a
    // region such as "de-CH" would not match and gives a point.
    static const std::set<std::string, std::less<>> comma = {"af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et",
                                                            "eu", "fi", "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk",
                                                            "ky", "lt", "lv", "mk", "mn", "nb", "nl", "nn", "no", "pl", "pt", "ro",
                                                            "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};
    if (!Platform::DeviceServices::HasCurrent()) return '.';
    return comma.contains(Platform::DeviceServices::Current().SystemLanguage()) ? ',' : '.';
}

// One decimal, halves rounded away from zero.
std::string OneDecimal(float value) {
    // The largest finite float has 39 digits before the point, so with the point, one decimal and
    // the terminator it takes 42 characters and fits.
    char text[48];
    // Rounding comes before printing because "%.1f" alone may take an exact half to the even
    // digit: 2.25 could print as "2.2", while round(22.5) / 10 gives 2.3.
    std::snprintf(text, sizeof text, "%.1f", std::round(static_cast<double>(value) * 10) / 10);
    std::string out = text;
    if (const char mark = DeviceDecimalMark(); mark != '.') std::replace(out.begin(), out.end(), '.', mark);
    return out;
}

}  // namespace

// Replaces each "xxx.xxx" in the text with the size: 12.34 becomes "12.3", or "12,3" on a device
// with a decimal comma, and 0.3 becomes "1.0". NaN needs its own test, because std::max(NaN, 1.0f)
// compares false and returns the NaN. A text without the placeholder comes back unchanged.
std::string PutSizeInto(std::string explanation, float mebibytes) {
    // A NaN from the service would print as "nan"; nothing below 1.0 is shown either.
    const std::string size = OneDecimal(std::isnan(mebibytes) ? 1.0f : std::max(mebibytes, 1.0f));
    const std::string_view placeholder = kSizePlaceholder;
    // The search goes on behind the inserted size, whose length usually differs from the
    // placeholder's, so inserted text is not scanned again.
    for (size_t at = explanation.find(placeholder); at != std::string::npos; at = explanation.find(placeholder, at + size.size()))
        explanation.replace(at, placeholder.size(), size);
    return explanation;
}

std::string DownloadPopupManager::DownloadedVersionOf(const std::string& roomId) {
    return Platform::SaveStore::Current().Load(kVersionKeyPrefix + roomId, Common::Scripts::Constants::NO_DOWNLOADED);
}

// The offer is visible before the size is known, with the label's earlier text until the task
// writes the new one. The player may press start in the meantime; the late size then only changes
// the text of a hidden label, as ShowDownloadSize does not touch the state.
void DownloadPopupManager::Init(const Object::RoomStatus& roomStatus, bool upadateMode) {
    _roomId = roomStatus.Id;
    _roomVersion = roomStatus.Version;
    Show(DisplayState::Offer);
    const std::string explanation =
        Platform::Localisation::Current().Translate(upadateMode ? kNeedUpdateTerm : kNeedDownloadTerm, gameObject().Path());
    world().StartTask(ShowDownloadSize(explanation), this);
}

// The explanation is taken by value so that the coroutine keeps its own copy: the string in Init
// is gone by the time a suspended size request resumes.
Platform::Task<void> DownloadPopupManager::ShowDownloadSize(std::string explanation) {
    const float size = co_await RemoteContentOperator::GetDownloadSize(_roomId);
    if (Platform::TextLabel* label = explainText.Get())
        label->text = PutSizeInto(std::move(explanation), size);
    else
        Log::Error("DownloadPopupManager " + gameObject().Path() + " has no explainText");
}

void DownloadPopupManager::OnDownloadStarted() { Show(DisplayState::Downloading); }

void DownloadPopupManager::OnDownloadSucceeded() {
    try {
        // Records the version the catalogue had when Init ran, the one this dialog offered. Done
        // is shown only after this save succeeds.
        Platform::SaveStore::Current().Save(kVersionKeyPrefix + _roomId, _roomVersion);
    } catch (const Platform::SaveError& e) {
        // The content is in the cache, but unrecorded it would play as the old version: the next
        // tap offers it again, and that download completes at once.
        Log::Error("DownloadPopupManager: the downloaded version of " + _roomId + " cannot be recorded: " + e.what());
        OnDownloadFailed();
        return;
    }
    Log::Info(kVersionKeyPrefix + _roomId + " : " + _roomVersion);
    Show(DisplayState::Done);
}

void DownloadPopupManager::OnDownloadFailed() { Show(DisplayState::Failed); }

Platform::Task<void> DownloadPopupManager::StartDownload() {
    const bool succeeded = co_await RemoteContentOperator::DownloadFromLabel(_roomId, downloadingProgressText.Get());
    if (succeeded)
        OnDownloadSucceeded();
    else
        OnDownloadFailed();
}

// Sets every element on each call, so no state depends on the one before it. The start button is
// visible in Offer alone, which keeps a second press from starting another download, and the close
// button appears only once the download has ended. Unset references are skipped.
void DownloadPopupManager::Show(DisplayState state) {
    state_ = state;
    auto show = [](auto& element, bool shown) {
        if (auto* target = element.Get()) {
            // A reference to a GameObject is switched directly, one to a component through the
            // object that carries it; the choice is made at compile time for each element type.
            if constexpr (std::is_same_v<std::decay_t<decltype(*target)>, Platform::GameObject>)
                target->SetActive(shown);
            else
                target->gameObject().SetActive(shown);
        }
    };
    show(explainText, state == DisplayState::Offer);
    show(startButton, state == DisplayState::Offer);
    show(cancelButton, state == DisplayState::Offer);
    show(downloadingText, state == DisplayState::Downloading);
    show(downloadingProgressText, state == DisplayState::Downloading);
    show(vesk, state == DisplayState::Downloading);
    show(downloadCompText, state == DisplayState::Done);
    show(downloadErrorText, state == DisplayState::Failed);
    show(closeButton, state == DisplayState::Done || state == DisplayState::Failed);
}

void StartButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // The dialog is looked up at the press, not at start, and has to sit on the root object of
        // the button's hierarchy.
        auto* manager = gameObject().Root().GetComponent<DownloadPopupManager>();
        if (!manager) throw std::logic_error("DownloadPopup.StartButton " + gameObject().Path() + ": no DownloadPopupManager on its root");
        // Downloading is shown before the task starts; in the other order, a download that
        // completes at once would have its result covered by the downloading state.
        manager->OnDownloadStarted();
        // Owned by the dialog: a dialog taken down with its scene leaves the download to the
        // service and records nothing.
        world().StartTask(manager->StartDownload(), manager);
    });
}

void RegisterDownloadPopupComponents() {
    using Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder;
    const std::string ns = "Quillon.Home.Scripts.UI.DownloadPopup.";
    Platform::ComponentBuilder<DownloadPopupManager>("DownloadPopupManager", ns + "DownloadPopupManager")
        .Field("explainText", &DownloadPopupManager::explainText)
        .Field("downloadCompText", &DownloadPopupManager::downloadCompText)
        .Field("downloadErrorText", &DownloadPopupManager::downloadErrorText)
        .Field("downloadingText", &DownloadPopupManager::downloadingText)
        .Field("downloadingProgressText", &DownloadPopupManager::downloadingProgressText)
        .Field("cancelButton", &DownloadPopupManager::cancelButton)
        .Field("startButton", &DownloadPopupManager::startButton)
        .Field("closeButton", &DownloadPopupManager::closeButton)
        .Field("vesk", &DownloadPopupManager::vesk)
        .Register();
    // Both buttons carry the "DownloadPopup." prefix in their short names, unlike the manager; the
    // full names share the namespace prefix above.
    ButtonBuilder<StartButton>("DownloadPopup.StartButton", ns + "StartButton").Register();
    ButtonBuilder<CloseButton>("DownloadPopup.CloseButton", ns + "CloseButton").Register();
}

}  // namespace Quillon::Home::Scripts::UI::DownloadPopup
