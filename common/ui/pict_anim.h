// A marker that content places on animated pictures; it carries no data and does nothing itself.
#pragma once

#include "platform/core/component.h"

class PictAnim : public Quillon::Platform::Component {};
