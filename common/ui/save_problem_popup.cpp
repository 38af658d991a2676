/*
 * Watches the save store for a problem and opens one dialog about it. SaveProblemNotice asks the
 * store on each update until a problem turns up, sets shown_ and opens the dialog, then hands the
 * problem to the SaveProblemPopupManager on the dialog's root. Init there picks the translated
 * text by kind and puts the file name or the holder into it.
 */
#include "common/ui/save_problem_popup.h"

#include <stdexcept>

#include "common/ui/dialog_patterns.h"
#include "platform/content/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/localisation/localisation.h"

namespace Quillon::Common::Scripts::UI {

namespace {

// The search resumes behind the inserted value, so a value that itself contains "xxx" cannot loop:
// with "Kept as xxx." and "a.db" the match is at 8 and the next search starts at 12.
std::string WithPlaceholder(std::string text, const std::string& value) {
    for (size_t at = text.find("xxx"); at != std::string::npos; at = text.find("xxx", at + value.size())) text.replace(at, 3, value);
    return text;
}

}  // namespace

void SaveProblemPopupManager::Init(const Platform::SaveProblem& problem) {
    Platform::TextLabel* label = messageText.Get();
    if (!label) throw std::logic_error(gameObject().Path() + " has no messageText");
    using Kind = Platform::SaveProblem::Kind;
    // Any kind other than Damaged and Locked gets the unwritable text.
    const char* term = problem.kind == Kind::Damaged ? kDamagedTerm : problem.kind == Kind::Locked ? kLockedTerm : kUnwritableTerm;
    // The file's name only: the folder means nothing on a phone and would not fit the label.
    const std::string value = problem.kind == Kind::Damaged ? problem.keptFile.filename().string() : problem.holder;
    label->text = WithPlaceholder(Platform::Localisation::Current().Translate(term, gameObject().Path()), value);
}

void SaveProblemNotice::OnCreated() { CreateDontDestroyOnLoad(); }

void SaveProblemNotice::OnUpdate() {
    if (shown_) return;
    const std::optional<Platform::SaveProblem> problem = Platform::SaveStore::Current().Problem();
    if (!problem) return;
    // Set before the dialog is opened, so a failure in opening it is not repeated on the next
    // update.
    shown_ = true;
    Platform::GameObject& dialog = EscapeRoom::UI::Base::DialogPatterns::Open(world(), saveProblemCanvasPrefab);
    // The dialog is an object of its own and needs its own exemption from scene changes.
    world().DontDestroyOnLoad(dialog);
    if (auto* manager = dialog.GetComponent<SaveProblemPopupManager>())
        manager->Init(*problem);
    else
        Platform::Log::Error(dialog.Path() + " (" + saveProblemCanvasPrefab.address + ") has no SaveProblemPopupManager on its root");
}

void RegisterSaveProblemComponents() {
    using Platform::ComponentBuilder;
    ComponentBuilder<SaveProblemPopupManager>("SaveProblemPopupManager", "Quillon.Common.Scripts.UI.SaveProblemPopupManager")
        .Field("messageText", &SaveProblemPopupManager::messageText)
        .Register();
    ComponentBuilder<SaveProblemNotice>("SaveProblemNotice", SaveProblemNotice::kFullTypeName)
        .Field("saveProblemCanvasPrefab", &SaveProblemNotice::saveProblemCanvasPrefab)
        .Register();
}

}  // namespace Quillon::Common::Scripts::UI
