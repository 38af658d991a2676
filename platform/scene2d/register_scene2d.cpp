/*
 * Describes the 2D and UI component types to the content loader. Two name tables spell out the
 * enums, and one function builds an entry per component type, chaining Field calls that pair an
 * authored key with a member pointer and ending each chain with Register. The tables stand ahead
 * of the function because a template specialisation has to be declared before the first use that
 * would instantiate it.
 */
#include "platform/content/field_codec.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/ui_layout.h"

namespace Quillon::Platform {

// Each row pairs the enumerator itself with its name, so the gap between Simple = 0 and Filled = 3
// does not matter here. A new enumerator needs a row of its own to have a name.
template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> values[] = {{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}};
};
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::UpperLeft, "UpperLeft"},     {TextAlignment::UpperCenter, "UpperCenter"},
        {TextAlignment::UpperRight, "UpperRight"},   {TextAlignment::MiddleLeft, "MiddleLeft"},
        {TextAlignment::MiddleCenter, "MiddleCenter"}, {TextAlignment::MiddleRight, "MiddleRight"},
        {TextAlignment::LowerLeft, "LowerLeft"},     {TextAlignment::LowerCenter, "LowerCenter"},
        {TextAlignment::LowerRight, "LowerRight"}};
};

// The key strings are what content is written against, while the member pointers are internal. A
// C++ field can be renamed by changing its pointer here, but changing a key cuts off content that
// uses the old one.
void RegisterScene2dComponents() {
    const std::string ns = "Quillon.Platform.";
    ComponentBuilder<SpriteRenderer>("SpriteRenderer", ns + "SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Register();
    ComponentBuilder<BoxCollider2D>("BoxCollider2D", ns + "BoxCollider2D")
        .Field("size", &BoxCollider2D::size)
        .Field("offset", &BoxCollider2D::offset)
        .Register();
    ComponentBuilder<Camera>("Camera", ns + "Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("viewportRect", &Camera::viewportRect)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Register();
    ComponentBuilder<Canvas>("Canvas", ns + "Canvas").Field("sortingOrder", &Canvas::sortingOrder).Register();
    // ComputeCanvasSpace clamps the match value to 0..1 and ignores a scaler whose reference
    // resolution is not positive, so neither is checked at this point.
    ComponentBuilder<CanvasScaler>("CanvasScaler", ns + "CanvasScaler")
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Register();
    ComponentBuilder<CanvasGroup>("CanvasGroup", ns + "CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Register();
    ComponentBuilder<Image>("Image", ns + "Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        // "type" names the component itself in content, so the image type is authored as "imageType".
        .Field("imageType", &Image::type)
        .Field("fillAmount", &Image::fillAmount)
        .Register();
    ComponentBuilder<TextLabel>("TextLabel", ns + "TextLabel")
        .Field("text", &TextLabel::text)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("color", &TextLabel::color)
        .Field("alignment", &TextLabel::alignment)
        .Field("wrap", &TextLabel::wrap)
        .Field("richText", &TextLabel::richText)
        .Field("raycastTarget", &TextLabel::raycastTarget)
        .Field("lineSpacing", &TextLabel::lineSpacing)
        .Register();
    // This type is declared in ui_layout.h, beside the layout code that reads it, and not with the
    // other components.
    ComponentBuilder<HorizontalLayoutGroup>("HorizontalLayoutGroup", ns + "HorizontalLayoutGroup")
        .Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
        .Field("spacing", &HorizontalLayoutGroup::spacing)
        .Register();
    // A mask has no settings: its presence on an object is all the data there is, but the type
    // still needs its entry.
    ComponentBuilder<ViewportMask>("ViewportMask", ns + "ViewportMask").Register();
    ComponentBuilder<Shadow>("Shadow", ns + "Shadow")
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Register();
}

}  // namespace Quillon::Platform
