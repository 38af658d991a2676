// Adds the room scene managers to the component registry so content files can name them.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers {

void RegisterSceneManagerComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers
