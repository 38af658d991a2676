// Offscreen pictures of small scenes, checked pixel by pixel: a sprite through the camera, UI
// images over it (plain, filled, under a canvas group, with a shadow), text in Japanese and Hindi,
// and the letterbox bars of a camera fitted to a 768x1024 screen. The screenshots themselves go
// through the PNG writer of `escape play --screenshot`.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "common/ui/camera_init.h"
#include "common/ui/canvas_init.h"
#include "platform/core/log.h"
#include "platform/core/screen_capture.h"
#include "platform/device/headless_device.h"
#include "platform/input/keyboard_input.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window_host.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;

namespace {

struct Pixel {
    int r, g, b;
};

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WritePng("Sprites/white", 100, 100);
    }
    void TearDown() override {
        if (shot) SDL_FreeSurface(shot);
    }

    void WritePng(const std::string& address, int w, int h) {
        std::filesystem::create_directories((content.Path() / address).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        ASSERT_EQ(IMG_SavePNG(s, (content.Path() / (address + ".png")).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    WindowHost& Open(int w, int h) {
        host = std::make_unique<WindowHost>(Run(), WindowOptions{w, h, "test", false});
        return *host;
    }
    std::shared_ptr<const Sprite> White() { return host->engine().content().LoadAsset<Sprite>("Sprites/white"); }

    GameObject& MakeCamera(Color background) {
        GameObject& cam = host->world().CreateObject("Main Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        cam.AddComponent<Camera>().backgroundColor = background;
        return cam;
    }
    GameObject& MakeCanvas() {
        GameObject& canvas = host->world().CreateObject("Canvas");
        canvas.transform().EnsureRect();
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();  // 1080x1920 reference: half size on 540x960
        return canvas;
    }
    GameObject& MakeElement(GameObject& parent, const char* name, Vector2 at, Vector2 size) {
        GameObject& o = host->world().CreateObject(name, &parent);
        o.transform().EnsureRect().anchoredPosition = at;
        o.transform().Rect().size = size;
        return o;
    }

    // Runs frames, writes the last one as a PNG and reads it back. KEEP_SHOTS=<folder> keeps a copy
    // of each picture, named after its test, for a look.
    void Shoot(int frames = 2) {
        const auto path = content.Path() / "shot.png";
        ASSERT_TRUE(host->Run({frames, path}));
        if (const char* keep = std::getenv("KEEP_SHOTS")) std::filesystem::copy_file(path, std::string(keep) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png", std::filesystem::copy_options::overwrite_existing);
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    Pixel At(int x, int y) const {
        const Uint32 v = static_cast<const Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
    }
    // Pixels in the rectangle darker than mid-grey.
    int InkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(x, y);
                if (p.r + p.g + p.b < 3 * 128) ++n;
            }
        return n;
    }

    // Bands of rows with ink, separated by rows without: the lines of text in a rectangle.
    int InkLines(int x0, int y0, int x1, int y1) const {
        int lines = 0;
        bool inLine = false;
        for (int y = y0; y < y1; ++y) {
            const bool ink = InkIn(x0, y, x1, y + 1) > 0;
            if (ink && !inLine) ++lines;
            inLine = ink;
        }
        return lines;
    }

    RunBuilder Run() const {
        RunBuilder run;
        run.DataFolder(content.Path()).ContentFolder(content.Path());
        return run;
    }
    const DeviceServices& Device() const { return DeviceServices::Current(); }

    TempDir content;
    std::unique_ptr<WindowHost> host;
    SDL_Surface* shot = nullptr;
};

void ExpectPixel(Pixel p, Pixel want, const char* where, int tolerance = 3) {
    EXPECT_NEAR(p.r, want.r, tolerance) << where;
    EXPECT_NEAR(p.g, want.g, tolerance) << where;
    EXPECT_NEAR(p.b, want.b, tolerance) << where;
}

TEST_F(Offscreen, SpritesAndUiImagesLandWhereTheCameraAndCanvasPutThem) {
    Open(540, 960);
    EXPECT_EQ(Device().Screen().width, 540);
    EXPECT_EQ(Device().Screen().height, 960);
    MakeCamera({0, 0, 1, 1});
    // One world unit is 96 pixels (orthographic size 5 over 960 pixels); the 100-pixel picture
    // at 100 pixels a unit is one unit wide, centred on (270, 480).
    GameObject& box = host->world().CreateObject("Box");
    auto& red = box.AddComponent<SpriteRenderer>();
    red.sprite = White();
    red.color = {1, 0, 0, 1};
    GameObject& behind = host->world().CreateObject("Behind");
    behind.transform().SetLocalPosition({1, 0, 0});
    auto& under = behind.AddComponent<SpriteRenderer>();
    under.sprite = White();
    under.color = {1, 1, 0, 1};
    under.sortingOrder = -1;  // drawn first, so the red box covers its left part
    behind.transform().SetLocalScale({2, 1, 1});

    GameObject& canvas = MakeCanvas();
    MakeElement(canvas, "Cover", {0, 0}, {100, 100}).AddComponent<Image>().color = {0, 1, 0, 1};
    Image& star = MakeElement(canvas, "Star", {0, 500}, {200, 100}).AddComponent<Image>();
    star.sprite = White();
    star.type = ImageType::Filled;
    star.SetFillAmount(0.5f);
    star.color = {1, 1, 0, 1};
    GameObject& ghost = MakeElement(canvas, "Ghost", {-300, 0}, {100, 100});
    ghost.AddComponent<Image>();
    ghost.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& raised = MakeElement(canvas, "Raised", {300, -300}, {100, 100});
    raised.AddComponent<Image>().color = {1, 0, 0, 1};
    auto& shadow = raised.AddComponent<Shadow>();
    shadow.effectColor = {0, 0, 0, 1};
    shadow.effectDistance = {20, -20};
    // A button mid-punch: twice its size about its centre (screen centre 120, 630).
    GameObject& punched = MakeElement(canvas, "Punched", {-300, -300}, {50, 50});
    punched.AddComponent<Image>().color = {1, 0, 1, 1};
    punched.transform().SetLocalScale({2, 2, 1});
    // A picture that arrived as bytes (a downloaded icon) rather than as a content file.
    auto bytes = std::make_shared<Texture>();
    bytes->address = "icon";
    {
        std::ifstream in(content.Path() / "Sprites/white.png", std::ios::binary);
        bytes->bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_TRUE(ReadPngSize(*bytes->bytes, bytes->width, bytes->height));
    Image& icon = MakeElement(canvas, "Icon", {0, -700}, {100, 100}).AddComponent<Image>();
    icon.sprite = MakeSprite(bytes);
    icon.color = {0, 1, 1, 1};
    Shoot(4);  // long enough for steady translucency to be drawn the fast way too

    struct Check {
        const char* where;
        int x, y;
        Pixel want;
    } checks[] = {
        {"UI image over the sprite", 270, 480, {0, 255, 0}},
        {"sprite outside the UI image", 305, 480, {255, 0, 0}},
        {"lower-order sprite peeking out on the right", 360, 480, {255, 255, 0}},
        {"camera background", 270, 700, {0, 0, 255}},
        {"filled half of the star", 240, 230, {255, 255, 0}},
        {"empty half of the star", 300, 230, {0, 0, 255}},
        {"half-transparent canvas group", 120, 480, {128, 128, 255}},
        {"image with a shadow", 420, 630, {255, 0, 0}},
        {"shadow below and right of it", 450, 660, {0, 0, 0}},
        {"no shadow above it", 420, 602, {0, 0, 255}},
        {"scaled-up button beyond its own rectangle", 140, 650, {255, 0, 255}},
        {"just outside the scaled button", 148, 658, {0, 0, 255}},
        {"picture made from bytes", 270, 830, {0, 255, 255}},
    };
    for (const Check& c : checks) ExpectPixel(At(c.x, c.y), c.want, c.where);
}

// A scene renderer of its own on a software surface, to see what each Draw does.
struct SoftwareOutput {
    SoftwareOutput(const std::filesystem::path& content, int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)),
          scene(std::make_unique<SceneRenderer>(renderer, FindFontChain(DefaultFontFolders(content)))),
          size{static_cast<float>(w), static_cast<float>(h)} {}
    ~SoftwareOutput() {
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    bool Draw(const World& world) {
        const bool drew = scene->Draw(world, size);
        SDL_RenderFlush(renderer);
        return drew;
    }
    Pixel At(int x, int y) const {
        const Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<SceneRenderer> scene;
    Vector2 size;
};

TEST_F(Offscreen, AStillFrameIsNotDrawnAgainAndHiddenPicturesAreNotDecoded) {
    Open(540, 960);
    WritePng("Sprites/other", 10, 10);
    MakeCamera({0, 0, 1, 1});
    GameObject& hidden = host->world().CreateObject("Hidden");
    hidden.AddComponent<SpriteRenderer>().sprite = White();
    hidden.GetComponent<SpriteRenderer>()->color = {1, 0, 0, 1};
    GameObject& canvas = MakeCanvas();
    GameObject& cover = MakeElement(canvas, "Cover", {0, 0}, {1080, 1920});
    cover.AddComponent<Image>().color = {0, 1, 0, 1};
    GameObject& badge = MakeElement(canvas, "Badge", {0, 600}, {100, 100});
    Image& badgeImage = badge.AddComponent<Image>();
    badgeImage.sprite = host->engine().content().LoadAsset<Sprite>("Sprites/other");
    badgeImage.color = {1, 1, 0, 1};

    SoftwareOutput out(content.Path(), 540, 960);
    ASSERT_TRUE(out.Draw(host->world()));
    EXPECT_EQ(out.scene->Decoded(), 1u) << "only the badge shows";
    ExpectPixel(out.At(270, 480), {0, 255, 0}, "the cover");
    ExpectPixel(out.At(270, 180), {255, 255, 0}, "the badge");
    EXPECT_FALSE(out.Draw(host->world())) << "nothing changed";

    // Each kind of change draws again: a move, a colour, a picture shown.
    badge.transform().Rect().anchoredPosition = {0, 500};
    EXPECT_TRUE(out.Draw(host->world()));
    ExpectPixel(out.At(270, 180), {0, 255, 0}, "where the badge was");
    ExpectPixel(out.At(270, 230), {255, 255, 0}, "where the badge is");
    badgeImage.color = {0, 0, 1, 1};
    EXPECT_TRUE(out.Draw(host->world()));
    ExpectPixel(out.At(270, 230), {0, 0, 255}, "the badge tinted anew");
    const size_t decoded = out.scene->Decoded();
    cover.SetActive(false);
    EXPECT_TRUE(out.Draw(host->world()));
    EXPECT_EQ(out.scene->Decoded(), decoded + 1) << "the sprite's picture once it shows";
    ExpectPixel(out.At(270, 480), {255, 0, 0}, "the sprite once uncovered");
    EXPECT_FALSE(out.Draw(host->world()));
    out.scene->Invalidate();
    EXPECT_TRUE(out.Draw(host->world()));
}

// Labels are made while the pictures of their frame decode on other threads, and drawn in their
// place among them: over the picture behind, with their shadows, and their faults reported.
TEST_F(Offscreen, LabelsMadeWhileTheirFramesPicturesDecodeAreDrawnInTheirPlace) {
    Open(540, 960);
    WritePng("Sprites/large", 1080, 1920);
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    Image& back = MakeElement(canvas, "Back", {0, 0}, {1080, 1920}).AddComponent<Image>();
    back.sprite = host->engine().content().LoadAsset<Sprite>("Sprites/large");
    GameObject& title = MakeElement(canvas, "Title", {0, 400}, {800, 200});
    TextLabel& text = title.AddComponent<TextLabel>();
    text.text = "Title";
    text.fontSize = 120;
    Shadow& shadow = title.AddComponent<Shadow>();
    shadow.effectColor = {1, 0, 0, 1};
    shadow.effectDistance = {12, -12};
    // An opaque picture over part of the title: the title's ink stops at its edge.
    Image& over = MakeElement(canvas, "Over", {-200, 400}, {400, 200}).AddComponent<Image>();
    over.sprite = White();
    over.color = {0, 1, 0, 1};
    TextLabel& cramped = MakeElement(canvas, "Cramped", {0, -600}, {60, 40}).AddComponent<TextLabel>();
    cramped.text = "far too long for its box";
    cramped.wrap = false;

    SoftwareOutput out(content.Path(), 540, 960);
    ASSERT_TRUE(out.Draw(host->world()));
    EXPECT_EQ(out.scene->Decoded(), 2u);
    ExpectPixel(out.At(10, 10), {255, 255, 255}, "the picture behind everything");
    ExpectPixel(out.At(100, 280), {0, 255, 0}, "the picture over the title");
    // The title's box on the screen: x 70..470, y 230..330; its right half is not covered.
    int ink = 0, shadowed = 0;
    for (int y = 230; y < 340; ++y)
        for (int x = 270; x < 480; ++x) {
            const Pixel p = out.At(x, y);
            if (p.r < 100 && p.g < 100 && p.b < 100) ++ink;
            if (p.r > 200 && p.g < 100 && p.b < 100) ++shadowed;
        }
    EXPECT_GT(ink, 300) << "the title over the picture behind";
    EXPECT_GT(shadowed, 100) << "its shadow between them";
    for (int y = 230; y < 330; ++y)
        for (int x = 70; x < 270; ++x) ASSERT_EQ(out.At(x, y).g, 255) << "covered part of the title at " << x << ", " << y;
    ASSERT_EQ(out.scene->TextFaults().size(), 1u);
    EXPECT_EQ(out.scene->TextFaults()[0].objectPath, "Canvas/Cramped");
    EXPECT_TRUE(out.scene->TextFaults()[0].overflows);
}

// A mask 400x400 units (200x200 pixels, x 170..370, y 380..580) holding a wide red bar (a plain
// fill, y 405..455) and a wide green picture (y 505..555), and inside it a second mask (x 320..420,
// y 460..500) that only its left half shares; scaled to half about its centre, the mask clips to
// x 220..320, y 430..530 (the bar then spans y 442..467).
TEST_F(Offscreen, AViewportMaskClipsWhatIsBelowItToItsRectangleAsScaled) {
    struct Check {
        int x, y;
        Pixel want;
        const char* where;
    };
    struct Case {
        float scale;
        std::vector<Check> checks;
    };
    const Case cases[] = {
        {1,
         {{270, 430, {255, 0, 0}, "the bar inside"},
          {160, 430, {0, 0, 0}, "the bar left of the mask"},
          {380, 430, {0, 0, 0}, "the bar right of the mask"},
          {200, 530, {0, 255, 0}, "the picture inside"},
          {100, 530, {0, 0, 0}, "the picture outside"},
          {345, 480, {0, 0, 255}, "the inner mask's part inside both"},
          {400, 480, {0, 0, 0}, "the inner mask's part outside the outer"},
          {345, 530, {0, 255, 0}, "below the inner mask"}}},
        {0.5f,
         {{210, 455, {0, 0, 0}, "left of the half mask"},
          {300, 455, {255, 0, 0}, "the half bar"},
          {330, 455, {0, 0, 0}, "right of the half mask"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Open(540, 960);
        MakeCamera({0, 0, 0, 1});
        GameObject& mask = MakeElement(MakeCanvas(), "Mask", {0, 0}, {400, 400});
        mask.AddComponent<ViewportMask>();
        mask.transform().SetLocalScale({c.scale, c.scale, 1});
        MakeElement(mask, "Bar", {0, 100}, {2000, 100}).AddComponent<Image>().color = {1, 0, 0, 1};
        Image& picture = MakeElement(mask, "Picture", {0, -100}, {2000, 100}).AddComponent<Image>();
        picture.sprite = White();
        picture.color = {0, 1, 0, 1};
        GameObject& inner = MakeElement(mask, "Inner", {200, 0}, {200, 80});
        inner.AddComponent<ViewportMask>();
        MakeElement(inner, "Blue", {0, 0}, {2000, 2000}).AddComponent<Image>().color = {0, 0, 1, 1};
        if (shot) SDL_FreeSurface(std::exchange(shot, nullptr));
        Shoot();
        for (const Check& check : c.checks) ExpectPixel(At(check.x, check.y), check.want, check.where);
    }
}

TEST_F(Offscreen, APictureScaledFarPastTheScreenIsShapedOnlyWhereItShows) {
    Open(540, 960);
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    // An item bar made 20,000 units square and tinted: shaped whole it would take 1.6 GB.
    Image& bar = MakeElement(canvas, "Bar", {0, 0}, {20000, 20000}).AddComponent<Image>();
    bar.sprite = White();
    bar.color = {1, 0, 1, 1};
    SoftwareOutput out(content.Path(), 540, 960);
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(out.Draw(host->world()) || frame > 0);
    EXPECT_LE(out.scene->ShapedBytes(), size_t{540} * 960 * 4);
    for (const auto& [x, y] : {std::pair{0, 0}, {270, 480}, {539, 959}}) ExpectPixel(out.At(x, y), {255, 0, 255}, "the bar");
}

TEST_F(Offscreen, APictureDrawnWellBelowItsSizeIsDecodedAtTheSizeDrawnAndAgainWhenDrawnLarger) {
    Open(540, 960);
    // 400x400, red on the left, blue on the right.
    SDL_Surface* halves = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(halves, nullptr, SDL_MapRGBA(halves->format, 0, 0, 255, 255));
    const SDL_Rect left{0, 0, 200, 400};
    SDL_FillRect(halves, &left, SDL_MapRGBA(halves->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(halves, (content.Path() / "halves.png").string().c_str()), 0);
    SDL_FreeSurface(halves);
    MakeCamera({0, 0, 0, 1});
    GameObject& canvas = MakeCanvas();
    GameObject& element = MakeElement(canvas, "Halves", {0, 0}, {400, 400});  // 200x200 on the screen
    element.AddComponent<Image>().sprite = host->engine().content().LoadAsset<Sprite>("halves");
    SoftwareOutput out(content.Path(), 540, 960);

    struct Step {
        Vector2 size;  // canvas units
        size_t bytes;  // of the picture as decoded
        int halfWidth;  // on the screen
    };
    for (const Step& step : {Step{{400, 400}, size_t{200} * 200 * 4, 100}, Step{{840, 840}, size_t{400} * 400 * 4, 210},
                             Step{{400, 400}, size_t{400} * 400 * 4, 100}}) {
        element.transform().Rect().size = step.size;
        ASSERT_TRUE(out.Draw(host->world()));
        EXPECT_EQ(out.scene->PictureBytes(), step.bytes) << "drawn " << step.size.x << " units wide";
        ExpectPixel(out.At(270 - step.halfWidth / 2, 480), {255, 0, 0}, "the left half");
        ExpectPixel(out.At(270 + step.halfWidth / 2, 480), {0, 0, 255}, "the right half");
        ExpectPixel(out.At(270 - step.halfWidth - 4, 480), {0, 0, 0}, "beside it");
    }
}

TEST_F(Offscreen, JapaneseAndHindiLabelsAreDrawnWhereTheyStand) {
    Open(540, 960);
    MakeCamera({1, 1, 1, 1});
    GameObject& canvas = MakeCanvas();
    struct Label {
        const char* name;
        const char* text;
        float y;
    } labels[] = {{"Japanese", "日本語のテキスト", 400}, {"Hindi", "हिन्दी पाठ", -400}};
    for (const Label& l : labels) {
        auto& text = MakeElement(canvas, l.name, {0, l.y}, {800, 160}).AddComponent<TextLabel>();
        text.text = l.text;
        text.fontSize = 80;
    }
    Shoot();
    // Japanese box: x 70..470, y 240..320 on screen; Hindi box: y 640..720.
    const int japanese = InkIn(70, 240, 470, 320);
    const int hindi = InkIn(70, 640, 470, 720);
    EXPECT_GT(japanese, 1500);
    EXPECT_GT(hindi, 800);
    EXPECT_EQ(InkIn(0, 360, 540, 600), 0) << "nothing between the labels";
    EXPECT_EQ(InkIn(0, 0, 540, 200), 0) << "nothing above the Japanese label";
}

TEST_F(Offscreen, TextWrapsKeepsLineBreaksAndGrowsWithSizeTags) {
    Open(540, 960);
    MakeCamera({1, 1, 1, 1});
    GameObject& canvas = MakeCanvas();
    auto make = [&](const char* name, float y, const char* text, TextAlignment align) {
        auto& t = MakeElement(canvas, name, {0, y}, {600, 300}).AddComponent<TextLabel>();
        t.text = text;
        t.fontSize = 40;
        t.alignment = align;
        return &t;
    };
    make("Wrapped", 600, "one two three four five six seven eight nine ten eleven twelve thirteen", TextAlignment::UpperLeft);  // box y 105..255, x 120..420
    make("Broken", 0, "top\nbottom", TextAlignment::UpperRight);                            // box y 405..555
    make("Sized", -600, "a<size=120>B</size>", TextAlignment::LowerLeft);                   // box y 705..855
    Shoot();
    // Wrapped at the box width into three lines, none of it right of the box.
    EXPECT_EQ(InkLines(120, 105, 420, 255), 3);
    EXPECT_EQ(InkIn(421, 100, 540, 260), 0);
    // The kept break puts "bottom" on a second line, right-aligned.
    EXPECT_EQ(InkLines(300, 405, 420, 555), 2);
    EXPECT_EQ(InkIn(120, 405, 250, 555), 0) << "right alignment leaves the left free";
    // The tagged letter is three times the size (60 pixels under the half-size canvas): its ink
    // reaches well above the small letter, which sits on the same baseline.
    EXPECT_GT(InkIn(134, 795, 170, 815), 0);
    EXPECT_EQ(InkIn(120, 795, 132, 815), 0);
    EXPECT_GT(InkIn(120, 822, 132, 840), 0);
}

TEST_F(Offscreen, JapaneseLinesNeverStartWithClosingPunctuation) {
    Open(540, 960);
    MakeCamera({1, 1, 1, 1});
    GameObject& canvas = MakeCanvas();
    // Four 20-pixel characters fit on a line of the 85-pixel box; the full stop after the fourth
    // takes that character down with it.
    auto& text = MakeElement(canvas, "Japanese", {0, 0}, {170, 200}).AddComponent<TextLabel>();
    text.text = "あいうえ。かきくけ";
    text.fontSize = 40;
    text.alignment = TextAlignment::UpperLeft;
    Shoot();
    // Box: x 227..312, y 430..530. The second line starts with a full-height character, where a
    // full stop would only have ink in the lower half of its cell.
    EXPECT_EQ(InkLines(227, 430, 312, 530), 3);
    EXPECT_EQ(InkIn(290, 430, 312, 450), 0) << "the first line ends after three characters";
}

TEST_F(Offscreen, ACameraFittedTo9By16ShowsBarsOnA768By1024Screen) {
    Open(768, 1024);
    GameObject& cam = MakeCamera({0, 0.5f, 0, 1});
    cam.AddComponent<Quillon::Common::Scripts::Camera::CameraInit>();
    Shoot();
    struct Check {
        const char* where;
        int x, y;
        Pixel want;
    } checks[] = {
        {"left bar", 40, 512, {0, 0, 0}},
        {"right bar", 730, 512, {0, 0, 0}},
        {"picture", 384, 512, {0, 128, 0}},
        {"picture's left edge", 100, 10, {0, 128, 0}},
        {"just left of it", 92, 10, {0, 0, 0}},
    };
    for (const Check& c : checks) ExpectPixel(At(c.x, c.y), c.want, c.where);
}

// Records the application events it is told about.
class LifeLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    int updates = 0;

protected:
    void OnUpdate() override { ++updates; }
    void OnPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnQuit() override { log->push_back("quit"); }
};

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = 0;
    SDL_PushEvent(&e);
}

TEST_F(Offscreen, WindowEventsBecomePointerEventsPauseResumeAndQuit) {
    Open(540, 960);
    std::vector<std::string> log;
    GameObject& app = host->world().CreateObject("App");
    app.AddComponent<PointerEventDispatcher>();
    auto& life = app.AddComponent<LifeLog>();
    life.log = &log;
    GameObject& canvas = MakeCanvas();
    GameObject& button = MakeElement(canvas, "Button", {0, 0}, {200, 200});
    button.AddComponent<Image>();
    auto& trigger = button.AddComponent<PointerEventTrigger>();
    trigger.triggers.push_back({EventTriggerType::PointerClick, [&](const PointerEventData& d) {
                                    log.push_back("click at " + std::to_string(int(d.position.x)) + "," + std::to_string(int(d.position.y)));
                                }});

    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    PushMouse(SDL_MOUSEBUTTONUP, 275, 485);
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // off the button: no click
    PushMouse(SDL_MOUSEBUTTONUP, 10, 10);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already in the background
    const double time = host->world().Time();
    ASSERT_TRUE(host->Run({120, std::nullopt}));
    EXPECT_TRUE(host->world().IsPaused());
    EXPECT_TRUE(host->audio().IsSuspended());
    EXPECT_EQ(life.updates, 0) << "no frame step runs in the background";
    EXPECT_EQ(host->world().Time(), time);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    ASSERT_TRUE(host->Run({}));
    EXPECT_FALSE(host->world().IsPaused());
    // The events of a frame are read before it runs, so the pause comes before the click could
    // be delivered, and a paused game delivers no pointer event; a counted run ends the way the
    // app exits, with the quit points.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "quit", "resume", "quit"}));
}

TEST_F(Offscreen, ResizingTheWindowRefitsTheCameraAndTheCanvasesOnTheNextFrame) {
    Open(540, 960);
    GameObject& cam = MakeCamera({0, 0.5f, 0, 1});
    cam.AddComponent<Quillon::Common::Scripts::Camera::CameraInit>();
    GameObject& canvas = MakeCanvas();
    canvas.AddComponent<Quillon::Common::Scripts::UI::CanvasInit>();
    EXPECT_EQ(canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight, 0) << "portrait: the width is matched";
    EXPECT_EQ(cam.GetComponent<Camera>()->viewportRect, (Rect{0, 0, 1, 1})) << "9:16 fills the 540x960 screen";
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);  // the host's only window
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 768, 1024);
    Shoot(1);
    EXPECT_EQ(Device().Screen().width, 768);
    EXPECT_EQ(Device().Screen().height, 1024);
    ASSERT_EQ(shot->w, 768);
    ExpectPixel(At(40, 512), {0, 0, 0}, "left bar after the resize");
    ExpectPixel(At(384, 512), {0, 128, 0}, "picture after the resize");
    EXPECT_EQ(canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1) << "wider than 9:16: the height is matched";
}

TEST_F(Offscreen, TouchesArePointerContactsToo) {
    Open(540, 960);
    std::vector<std::string> log;
    host->world().CreateObject("App").AddComponent<PointerEventDispatcher>();
    GameObject& canvas = MakeCanvas();
    GameObject& button = MakeElement(canvas, "Button", {0, 0}, {200, 200});
    button.AddComponent<Image>();
    button.AddComponent<PointerEventTrigger>().triggers.push_back(
        {EventTriggerType::PointerClick, [&](const PointerEventData& d) { log.push_back("click by " + std::to_string(d.pointerId)); }});
    auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 77;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 0.51f, 0.5f);
    finger(SDL_FINGERUP, 0.51f, 0.5f);
    ASSERT_TRUE(host->Run({2, std::nullopt}));
    EXPECT_EQ(log, (std::vector<std::string>{"click by 1"}));
}

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// Presses P on the window after two blue frames have been drawn, asks for a capture when P goes
// down, and in that same frame turns the background red: a capture written before the frame is
// drawn would still be blue.
class CaptureOnP : public Component {
public:
    std::filesystem::path file;
    Camera* camera = nullptr;
    int frames = 0;
    int captures = 0;
    bool heldAtRelease = false;

protected:
    void OnUpdate() override {
        ++frames;
        if (frames == 2) PushKey(SDL_KEYDOWN, SDLK_p);
        if (frames == 4) {
            heldAtRelease = KeyboardInput::Current().GetKey(KeyCode::P);
            PushKey(SDL_KEYUP, SDLK_p);
        }
        if (!KeyboardInput::Current().GetKeyDown(KeyCode::P)) return;
        ++captures;
        ScreenCapture::Current().CaptureAfterDraw(file);
        camera->backgroundColor = {1, 0, 0, 1};
    }
};

TEST_F(Offscreen, KeysFromTheWindowReachTheGameAndACaptureHoldsTheFrameAsDrawn) {
    Open(540, 960);
    GameObject& cam = MakeCamera({0, 0, 1, 1});
    auto& tool = host->world().CreateObject("Tool").AddComponent<CaptureOnP>();
    tool.camera = cam.GetComponent<Camera>();
    tool.file = content.Path() / "captured.png";
    ASSERT_TRUE(host->Run({6, std::nullopt}));

    EXPECT_EQ(tool.captures, 1) << "one press, one capture";
    EXPECT_TRUE(tool.heldAtRelease);
    EXPECT_FALSE(KeyboardInput::Current().GetKey(KeyCode::P));
    SDL_Surface* loaded = IMG_Load(tool.file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(shot->w, 540);
    ExpectPixel(At(270, 480), {255, 0, 0}, "the frame of the key press");
}

// A counted run that ends before its last frame writes no screenshot and must not report one.
TEST_F(Offscreen, AScreenshotIsAFailureWhenTheRunEndsBeforeItsLastFrame) {
    Open(540, 960);
    MakeCamera({0, 0, 1, 1});
    const auto path = content.Path() / "late.png";
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the window closed", [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         }},
        {"the game quit in an earlier run", [] {}},  // the first case's run quit it
    };
    for (const Case& c : cases) {
        LogCapture lines;
        c.end();
        EXPECT_FALSE(host->Run({5, path})) << c.how;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.how;
        EXPECT_TRUE(lines.Contains("screenshot: " + path.string() + " was not written: the game ended after 0 frames")) << c.how;
    }
}

TEST_F(Offscreen, WithoutADisplayOrTheOffscreenDriverNoWindowOpens) {
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    try {
        WindowHost window(Run(), WindowOptions{540, 960, "test", false});
        ADD_FAILURE() << "a window opened without a display";
    } catch (const WindowUnavailable& e) {
        EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
    }
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
