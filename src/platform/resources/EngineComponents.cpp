/*
 * Ties the names used in templates to the engine's C++ enums, classes and member pointers.
 * RegisterEngineComponents hands the registry one describing function per class, and that function
 * fills a ClassBuilder with the class's fields; the Reflect overloads do the same for enum values
 * and are told apart by the builder's type. The strings are the contract with template files, so
 * renaming one breaks the templates that use it, while a C++ member can be renamed without
 * touching them.
 */
#include "platform/resources/EngineComponents.h"

#include "platform/scene/Button.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Raycaster.h"
#include "platform/scene/Raycaster.h"

namespace eng {

void Reflect(EnumBuilder<FillMethod>& e) {
  e.Value("Horizontal", FillMethod::Horizontal);
  e.Value("Vertical", FillMethod::Vertical);
  e.Value("Radial90", FillMethod::Radial90);
  e.Value("Radial180", FillMethod::Radial180);
  e.Value("Radial360", FillMethod::Radial360);
}

void Reflect(EnumBuilder<TextAnchor>& e) {
  e.Value("UpperLeft", TextAnchor::UpperLeft);
  e.Value("UpperCenter", TextAnchor::UpperCenter);
  e.Value("UpperRight", TextAnchor::UpperRight);
  e.Value("MiddleLeft", TextAnchor::MiddleLeft);
  e.Value("MiddleCenter", TextAnchor::MiddleCenter);
  e.Value("MiddleRight", TextAnchor::MiddleRight);
  e.Value("LowerLeft", TextAnchor::LowerLeft);
  e.Value("LowerCenter", TextAnchor::LowerCenter);
  e.Value("LowerRight", TextAnchor::LowerRight);
}

void Reflect(EnumBuilder<AspectRatioFitter::Mode>& e) {
  using Mode = AspectRatioFitter::Mode;
  e.Value("None", Mode::None);
  e.Value("WidthControlsHeight", Mode::WidthControlsHeight);
  e.Value("HeightControlsWidth", Mode::HeightControlsWidth);
  e.Value("FitInParent", Mode::FitInParent);
  e.Value("EnvelopeParent", Mode::EnvelopeParent);
}

namespace {

// Image, RawImage and Text name Graphic as their base instead of listing these two fields again.
void ReflectGraphic(ClassBuilder<Graphic>& c) {
  c.Field("color", &Graphic::color);
  c.Field("raycastTarget", &Graphic::raycastTarget);
}

void ReflectImage(ClassBuilder<Image>& c) {
  c.Base<Graphic>();
  c.Field("sprite", &Image::sprite);
  c.Field("overrideSprite", &Image::overrideSprite);
  c.Field("filled", &Image::filled);
  c.Field("fillMethod", &Image::fillMethod);
  c.Field("fillAmount", &Image::fillAmount);
  c.Field("fillOrigin", &Image::fillOrigin);
  c.Field("fillClockwise", &Image::fillClockwise);
  c.Field("preserveAspect", &Image::preserveAspect);
}

void ReflectRawImage(ClassBuilder<RawImage>& c) {
  c.Base<Graphic>();
  c.RuntimeField("texture", &RawImage::texture);
}

void ReflectText(ClassBuilder<Text>& c) {
  c.Base<Graphic>();
  c.Field("text", &Text::text);
  c.Field("fontSize", &Text::fontSize);
  c.Field("alignment", &Text::alignment);
  c.Field("wrap", &Text::wrap);
  c.Field("richText", &Text::richText);
  c.Field("lineSpacing", &Text::lineSpacing);
}

void ReflectButton(ClassBuilder<Button>& c) {
  c.Field("interactable", &Button::interactable);
  // The template name and the member differ: "onClick" in a template fills Button::bindings. As a
  // registered field, it is also what CopySubtree carries over to a copied button.
  c.Field("onClick", &Button::bindings);
}

void ReflectHorizontalLayout(ClassBuilder<HorizontalLayout>& c) {
  c.Field("spacing", &HorizontalLayout::spacing);
  c.Field("paddingLeft", &HorizontalLayout::paddingLeft);
  c.Field("centerVertically", &HorizontalLayout::centerVertically);
}

void ReflectAspectRatioFitter(ClassBuilder<AspectRatioFitter>& c) {
  c.Field("mode", &AspectRatioFitter::mode);
  c.Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

void ReflectPolygonOutline(ClassBuilder<PolygonOutline>& c) {
  c.Field("points", &PolygonOutline::points);
}

void ReflectDrawOrder(ClassBuilder<DrawOrder>& c) { c.Field("order", &DrawOrder::order); }

// Stands in for classes that have nothing to set from a template. They still have to be
// registered, because CopySubtree refuses a component whose class the registry cannot find.
template <class T>
void NoFields(ClassBuilder<T>&) {}

}  // namespace

void RegisterEngineComponents(ComponentRegistry& registry) {
  // Graphic comes ahead of Image, RawImage and Text, which build on it; keep bases before derived
  // classes. Each string must also equal what the component's ClassName() returns, or
  // InstantiateTemplate rejects the component.
  registry.Register<Graphic>("Graphic", &ReflectGraphic);
  registry.Register<Image>("Image", &ReflectImage);
  registry.Register<RawImage>("RawImage", &ReflectRawImage);
  registry.Register<Text>("Text", &ReflectText);
  registry.Register<Button>("Button", &ReflectButton);
  registry.Register<HorizontalLayout>("HorizontalLayout", &ReflectHorizontalLayout);
  registry.Register<AspectRatioFitter>("AspectRatioFitter", &ReflectAspectRatioFitter);
  registry.Register<ClipMask>("ClipMask", &NoFields<ClipMask>);
  registry.Register<PolygonOutline>("PolygonOutline", &ReflectPolygonOutline);
  registry.Register<DrawOrder>("DrawOrder", &ReflectDrawOrder);
  registry.Register<Canvas>("Canvas", &NoFields<Canvas>);
  registry.Register<HitTester>("HitTester", &NoFields<HitTester>);
}

}  // namespace eng
