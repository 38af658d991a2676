// How a label that did not draw cleanly is told to an author: the one wording of the walkthrough's
// screenshot check and the room validator's text check, which find such labels the same way (the
// renderer's own measure of each label it draws).
#pragma once

#include <string>

#include "platform/core/world.h"
#include "platform/render/scene_renderer.h"

namespace Quillon::Game {

// "Canvas/Title: the term 'app/language' in Hindi has 2 characters no font can draw and overflows
// its label"; a label without a term is named by its text.
std::string DescribeTextFault(const Platform::World& world, const Platform::TextFault& fault, const std::string& language);

}  // namespace Quillon::Game
