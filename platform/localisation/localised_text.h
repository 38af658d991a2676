// Shows a term on the text label of its own object, in the current language, and rewrites the
// label at once whenever the language changes, for as long as the component lives.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace Quillon::Platform {

class LocalisedText : public Component {
public:
    std::string term;

    // Writes the term's text in the current language to the label.
    void Refresh();

protected:
    void OnCreated() override;
};

// Adds LocalisedText to the component registry.
void RegisterLocalisationComponents();

}  // namespace Quillon::Platform
