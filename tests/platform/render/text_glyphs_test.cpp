// Glyph coverage and overflow as the text renderer reports them: every term of the app and of the
// sample rooms, in each of the six languages, is drawn without a character that no font has; and
// the fallback fonts of the chain opened as texts first need them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/content/content_store.h"
#include "platform/core/log.h"
#include "platform/localisation/localisation.h"
#include "platform/render/text_renderer.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;

namespace {

// Renders strings through a TextRenderer built on the fonts found in the default folders and reads
// back the missing glyph count and overflow flag of each image. The fixture draws into a small
// memory surface, so no window is needed, and Render fills in a request that the tests vary by
// text, box and wrapping. One test walks the terms of the content, one checks the running total
// against the counts per image, and one builds its own font chain to see when fallbacks are
// opened.
class TextGlyphs : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        text = std::make_unique<TextRenderer>(renderer, FindFontChain(DefaultFontFolders({})));
    }
    void TearDown() override {
        // The order matters: the text renderer was built on the SDL renderer, which in turn draws
        // into the surface, so each goes before what it uses.
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    const TextImage& Render(const std::string& s, float width = 900, float height = 400, bool wrap = true) {
        TextRequest request;
        request.text = s;
        request.fontSize = 40;
        request.boxWidth = width;
        request.boxHeight = height;
        request.wrap = wrap;
        return text->Render(request);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextRenderer> text;
};

TEST_F(TextGlyphs, EveryTermOfTheContentDrawsInEachLanguageWithoutAMissingGlyph) {
    const std::filesystem::path source = Quillon::Testing::SourceDir();
    ContentStore content;
    content.AddFolder(source / "content" / "app");
    content.AddFolder(source / "content" / "rooms");
    Localisation localisation(content);
    // The message calls front() only when the check fails, which is when the list has an entry;
    // gtest does not evaluate it otherwise.
    EXPECT_TRUE(localisation.Problems().empty()) << localisation.Problems().front().ToString();
    EXPECT_EQ(localisation.Languages(), (std::vector<std::string>{"English", "Hindi", "Japanese", "Korean", "Portuguese", "Spanish"}));
    // Without a term the loops below would pass with nothing drawn.
    ASSERT_FALSE(localisation.Terms().empty());
    for (const std::string& language : localisation.Languages())
        for (const std::string& term : localisation.Terms()) {
            const auto translated = localisation.Find(term, language);
            ASSERT_TRUE(translated) << term << " in " << language;
            EXPECT_EQ(Render(*translated).missingGlyphs, 0) << "the term '" << term << "' in " << language << ": " << *translated;
        }
    EXPECT_EQ(text->MissingGlyphCount(), 0);
}

TEST_F(TextGlyphs, CharactersNoFontHasAreCountedAndOverflowIsReported) {
    struct Case {
        const char* text;
        int missing;
    } cases[] = {
        {"हिन्दी में कमरा खोलें", 0},  // conjuncts and vowel signs
        {"한국어 스타트", 0},
        {"日本語のテキスト", 0},
        {"a \U00013000 b \U00013001", 2},  // hieroglyphs: in no font of the chain
    };
    // The total runs over the renderer's life, so the test starts from its present value and adds
    // what each case should contribute: 0, 0, 0 and 2.
    long long before = text->MissingGlyphCount();
    for (const Case& c : cases) {
        EXPECT_EQ(Render(c.text).missingGlyphs, c.missing) << c.text;
        before += c.missing;
    }
    EXPECT_EQ(text->MissingGlyphCount(), before);

    EXPECT_FALSE(Render("Language", 400, 80).overflows);
    // The same word and height as the line before, so only the narrower box with wrapping off can
    // cause the overflow.
    EXPECT_TRUE(Render("Language", 100, 80, false).overflows) << "too wide without wrapping";
    EXPECT_TRUE(Render("one two three four five six seven", 200, 60).overflows) << "wrapped taller than the box";
}

TEST_F(TextGlyphs, FallbackFontsOpenWhenATextFirstNeedsThemAndOnesThatCannotAreLeftOut) {
    const std::vector<FontFace> installed = FindFontChain(DefaultFontFolders({}));
    // The chain below takes installed[0] and installed[1], so fewer than two fonts must stop the
    // test here.
    ASSERT_GE(installed.size(), 2u);
    Quillon::Testing::TempDir folder;
    // The first path is never written and the second gets bytes that are no font, which gives two
    // ways for opening to fail.
    const FontFace missing{folder.Path() / "missing.ttf", 0, ""}, broken{folder.Path() / "broken.ttf", 0, ""};
    Quillon::Testing::WriteFile(broken.file, "not a font");
    const auto warning = [](const FontFace& f) { return "text: the font " + f.file.string() + " could not be opened: "; };
    // Matches the start only, because the reason that follows the colon is not fixed by the test.
    const auto warned = [](const LogCapture& log, const std::string& start) {
        const auto texts = log.Texts();
        return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
    };

    // Captured before the chain is built, since the missing first font is reported by the
    // constructor.
    LogCapture log;
    // The broken font stands between the two good ones, so a text that installed[0] cannot draw
    // has to pass it to reach installed[1]. This needs an installed[0] that lacks the Japanese
    // characters used below; otherwise the broken font is not tried and its warning does not come.
    TextRenderer chain(renderer, {missing, installed[0], broken, installed[1]});
    EXPECT_EQ(warned(log, warning(missing)), 1) << "the first font that opens is the chain's first";
    TextRequest request;
    request.text = "Tap to start";
    request.fontSize = 40;
    request.boxWidth = 900;
    request.boxHeight = 400;
    EXPECT_EQ(chain.Render(request).missingGlyphs, 0);
    EXPECT_EQ(warned(log, warning(broken)), 0) << "a Latin text opens no fallback";
    // Two texts need the fallback, so a chain that tried the broken font again for the second
    // would log a second warning.
    for (const char* japanese : {"日本語", "日本語のテキスト"}) {
        request.text = japanese;
        EXPECT_EQ(chain.Render(request).missingGlyphs, 0) << japanese << ": drawn by the font after the broken one";
    }
    EXPECT_EQ(warned(log, warning(broken)), 1) << "told once";

    // With no font that opens there is nothing to draw with, so construction fails instead of
    // giving a renderer that draws nothing.
    EXPECT_THROW(TextRenderer(renderer, {missing, broken}), std::runtime_error);
}

}  // namespace
