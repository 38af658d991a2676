// The buttons that open the maker's social accounts (pattern U); the links are deployment
// settings.
#pragma once

#include "common/ui/button_base.h"

class LineButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

class InstagramButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

class TwitterButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};
