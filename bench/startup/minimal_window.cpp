// The peer of the start-up benchmark: the least an SDL2 program can do to show what the game's
// first frame shows, a 540x960 window with a line of text, with the same fonts opened.
//   minimal_window FRAMES FONT_FILE:FACE_INDEX...
// Runs FRAMES frames (a clear, the text, a present), then exits.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int frames = std::atoi(argv[1]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) return 1;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    SDL_Window* window = SDL_CreateWindow("Room Escape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN));
    if (!window) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    std::vector<TTF_Font*> fonts;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto colon = arg.rfind(':');
        TTF_Font* font = TTF_OpenFontIndex(arg.substr(0, colon).c_str(), 36, std::atol(arg.substr(colon + 1).c_str()));
        if (!font) return 1;
        fonts.push_back(font);
    }
    SDL_Texture* text = nullptr;
    if (!fonts.empty())
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(fonts[0], "Loading", SDL_Color{255, 255, 255, 255})) {
            text = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
        }
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 26, 18, 13, 255);
        SDL_RenderClear(renderer);
        if (text) {
            const SDL_Rect at{200, 460, 140, 40};
            SDL_RenderCopy(renderer, text, nullptr, &at);
        }
        SDL_RenderPresent(renderer);
    }
    if (text) SDL_DestroyTexture(text);
    for (TTF_Font* font : fonts) TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
