#include "platform/localisation/localised_text.h"

#include <stdexcept>

#include "platform/content/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/stream.h"
#include "platform/localisation/localisation.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Platform {

void LocalisedText::OnCreated() {
    if (!gameObject().GetComponent<TextLabel>())
        throw std::logic_error("LocalisedText on " + gameObject().Path() + " needs a TextLabel on the same object");
    // Written at creation, so the first frame already shows the language, and kept up to date
    // even while the object is inactive, so it never shows a stale language when it reappears.
    Refresh();
    Localisation::Current().LanguageChanged().Subscribe([this](const std::string&) { Refresh(); }).AddTo(*this);
}

void LocalisedText::Refresh() {
    if (auto* label = gameObject().GetComponent<TextLabel>()) label->text = Localisation::Current().Translate(term, gameObject().Path());
}

void RegisterLocalisationComponents() {
    ComponentBuilder<LocalisedText>("LocalisedText", "Quillon.Platform.LocalisedText").Field("term", &LocalisedText::term).Register();
}

}  // namespace Quillon::Platform
