// The dialog that tells the player their progress could not be read or cannot be saved. The save
// store keeps playing when its database cannot be used (platform/save/save_store.h); the player
// must still learn it, once per run, before trusting the game with more progress: where the
// unreadable file was kept, that progress made now lasts only until the game closes, or which
// program holds the file.
#pragma once

#include "common/tool/singleton_component.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"
#include "platform/save/save_store.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::UI {

// On the root of the dialog: writes the message of the problem into its label.
class SaveProblemPopupManager : public Platform::Component {
public:
    // "xxx" in the damaged and locked texts is the kept file's name and the lock's holder.
    static constexpr const char* kDamagedTerm = "app/save_problem_damaged";
    static constexpr const char* kUnwritableTerm = "app/save_problem_unwritable";
    static constexpr const char* kLockedTerm = "app/save_problem_locked";

    Platform::ComponentRef<Platform::TextLabel> messageText;

    void Init(const Platform::SaveProblem& problem);
};

// In the start-up scene, kept for the whole run: opens the dialog the first time the run's save
// store reports a problem, found at the start or by a save that failed later. The dialog stays
// over the scene changes until the player closes it. A copy that a later scene brings removes
// itself, so the player is told once.
class SaveProblemNotice : public Tool::SingletonComponent<SaveProblemNotice> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.UI.SaveProblemNotice";

    SaveProblemNotice() = default;

    Platform::AssetRef<Platform::Template> saveProblemCanvasPrefab;

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    bool shown_ = false;
};

void RegisterSaveProblemComponents();

}  // namespace Quillon::Common::Scripts::UI
