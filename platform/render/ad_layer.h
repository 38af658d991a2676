// The local ad network's layer, drawn above everything else: its banner strips and, while a
// full-screen advert shows, the plain "video" covering the screen with its countdown and its
// close control.
#pragma once

#include "platform/core/math.h"

struct SDL_Renderer;

namespace Quillon::Platform {

class TextRenderer;

// Draws what the run's local ad network has on a screen of `screen` pixels (nothing when the
// run's SDK is another).
void DrawAdLayer(SDL_Renderer* renderer, TextRenderer& text, Vector2 screen);
// Whether DrawAdLayer would draw anything.
bool AdLayerShows(Vector2 screen);

}  // namespace Quillon::Platform
