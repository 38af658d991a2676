// What is open over a room's view when hot reload replaces the scene: the dialogs (item
// close-up, hint, menu, how-to, puzzle panels), each a root made from one of the room's
// templates. They are taken down before the reload and opened again from the reloaded templates
// after it, with the templates placed inside them (a hint's panel), the pictures set on them
// since they opened (the item shown close up) and the page a how-to was on. A dialog whose
// template is gone is left closed, with a warning.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace Quillon::Game {

// The templates a room's screen opens, by the name of their root: the room's own, read from its
// played folder ("<built>/rooms/<id>"), then the app's built-in ones beside it ("<built>/app":
// the sound settings, the language dialog).
class RoomTemplates {
public:
    RoomTemplates(const std::string& room, const std::filesystem::path& played);
    // The address of the template whose root has this name, or "". With `view`, only a view
    // template (one whose root carries a RoomBase).
    std::string Find(const std::string& rootName, bool view = false) const;

private:
    // Adds the templates of `folder`, addressed from `prefix`.
    void Read(const std::filesystem::path& folder, const std::string& prefix);

    struct Entry {
        std::string address;
        bool view = false;
    };
    std::multimap<std::string, Entry> byName_;
};

// One object of an open dialog as the reload found it.
struct DialogNode {
    std::string name;
    std::string sprite;  // address of its image's picture, if any
    int howToPage = 0;   // the page a how-to canvas was on
    std::vector<DialogNode> children;
};

// The roots of the active scene that are open, active and not on their way out, in order.
std::vector<DialogNode> TakeOpenRoots(const Platform::World& world);

// Opens again, in their order, the roots of `before` that the reloaded scene does not have,
// except the view `viewName` (which comes back on its own): each from its template, shown as its
// opener shows it, then made like it was. Returns the names of those left closed.
std::vector<std::string> ReopenDialogs(Platform::World& world, const RoomTemplates& templates, const std::vector<DialogNode>& before,
                                       const std::string& viewName);

}  // namespace Quillon::Game
