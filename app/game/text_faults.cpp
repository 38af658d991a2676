/*
 * Words one fault of a drawn label: where it is, what it shows, in which language, and what went
 * wrong.
 */
#include "app/game/text_faults.h"

#include "platform/host/headless_host.h"
#include "platform/localisation/localised_text.h"

namespace Quillon::Game {

std::string DescribeTextFault(const Platform::World& world, const Platform::TextFault& f, const std::string& language) {
    // Looked up by path; when no object or no term is found there, the text the fault carries
    // names the label.
    const Platform::GameObject* o = Platform::FindObjectByPath(world, f.objectPath);
    const auto* term = o ? o->GetComponent<Platform::LocalisedText>() : nullptr;
    std::string what = f.objectPath + ": " + (term ? "the term '" + term->term + "'" : "the text \"" + f.text + "\"") + " in " + language;
    if (f.missingGlyphs > 0) what += " has " + std::to_string(f.missingGlyphs) + " characters no font can draw";
    if (f.overflows) what += std::string(f.missingGlyphs > 0 ? " and" : "") + " overflows its label";
    return what;
}

}  // namespace Quillon::Game
