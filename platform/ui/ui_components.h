// Joins the interface toolkit to the template registry and the resource
// store. Built only with platform/assets.
//
// Registers the component types RectTransform, Canvas, CanvasGroup, Image,
// Text, Button, Slider, InputField, HorizontalLayoutGroup,
// VerticalLayoutGroup, GridLayoutGroup, LayoutElement, PagedScrollView and
// RectMask, and the sprite asset kind: a sprite's resource path is its
// UiSprites name ("icon/coin", "rounded/36", "frame/36/4", "circle"), so an
// Image's "sprite" field or any AssetRef<Sprite> names one directly. Any
// other path names a picture file, "Sprites/Skins/axe" reading
// <resource root>/Sprites/Skins/axe.png (straight alpha) as a sprite of the
// whole image, one texture pixel per reference pixel.
// Use: RegisterUiComponents() at start-up, before templates load.
// Does not: slice or pack picture files, or read formats other than PNG.
#pragma once

namespace platform {

/// Registers the components and the sprite kind above; harmless to repeat.
void RegisterUiComponents();

}  // namespace platform
