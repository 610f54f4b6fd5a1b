/*
 * Puts the alpha, tap and text changes of images and labels behind short calls. The public
 * functions for images and labels pass through SetAlpha for an instant change or FadeTo for a
 * tween, both written against eng::Graphic so that one body serves each type. The returned tween
 * lets a caller chain an action onto the end of a fade.
 */
#include "ui/Extension.h"

#include <string>

#include "game/LanguageManager.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Node.h"

namespace nudge::Extension {

namespace {

// Running tweens are completed before the alpha is written; one left running would overwrite it on
// its next step.
void SetAlpha(eng::Graphic& graphic, float alpha) {
  eng::tween::CompleteAll(graphic);
  graphic.color.a = alpha;
}

eng::Tween FadeTo(eng::Graphic& graphic, float alpha) {
  eng::tween::CompleteAll(graphic);
  return eng::tween::Fade(graphic, alpha, kFadeSeconds);
}

// The tap setting changes at once, not when the fade ends, so an image being hidden with false
// stops taking taps while it is still visible.
eng::Tween FadeTo(eng::Graphic& graphic, float alpha, bool raycastTarget) {
  eng::tween::CompleteAll(graphic);
  graphic.raycastTarget = raycastTarget;
  return eng::tween::Fade(graphic, alpha, kFadeSeconds);
}

}  // namespace

void Visiable(eng::Image& image) { SetAlpha(image, 1.0f); }
void Visiable(eng::Image& image, bool raycastTarget) {
  SetAlpha(image, 1.0f);
  image.raycastTarget = raycastTarget;
}
void Visiable(eng::Text& text) { SetAlpha(text, 1.0f); }
void InVisiable(eng::Image& image) { SetAlpha(image, 0.0f); }
void InVisiable(eng::Image& image, bool raycastTarget) {
  SetAlpha(image, 0.0f);
  image.raycastTarget = raycastTarget;
}
void InVisiable(eng::Text& text) { SetAlpha(text, 0.0f); }

eng::Tween ShowImage(eng::Image& image) { return FadeTo(image, 1.0f); }
eng::Tween ShowImage(eng::Image& image, bool raycastTarget) {
  return FadeTo(image, 1.0f, raycastTarget);
}
eng::Tween HideImage(eng::Image& image) { return FadeTo(image, 0.0f); }
eng::Tween HideImage(eng::Image& image, bool raycastTarget) {
  return FadeTo(image, 0.0f, raycastTarget);
}
eng::Tween ShowText(eng::Text& text) { return FadeTo(text, 1.0f); }
eng::Tween ShowText(eng::Text& text, bool raycastTarget) {
  return FadeTo(text, 1.0f, raycastTarget);
}
eng::Tween HideText(eng::Text& text) { return FadeTo(text, 0.0f); }
eng::Tween HideText(eng::Text& text, bool raycastTarget) {
  return FadeTo(text, 0.0f, raycastTarget);
}

// The object is deactivated only after the fade, or the fade would not be seen. The handle covers
// an object destroyed in the meantime.
void HideRawImage(eng::RawImage& image) {
  FadeTo(image, 0.0f).OnComplete([node = eng::Handle<eng::Node>(&image.GetNode())] {
    if (node) node->SetActive(false);
  });
}

void SetText(eng::Text& text, TextID textId) {
  // Texts are looked up by the enum's number written in decimal, so a value of 12 asks for "12".
  // Without a language manager the label becomes empty.
  const std::string id = std::to_string(static_cast<int>(textId));
  text.text =
      LanguageManager::Instance != nullptr ? LanguageManager::Instance->GetText(id) : std::string();
}

eng::Tween PasswordRight(eng::Text& text) {
  // Completed first, so that an earlier typing tween does not write into the same label.
  eng::tween::CompleteAll(text);
  eng::TextTypingOptions options;
  options.richText = true;
  options.scramble = eng::ScrambleMode::All;
  return eng::tween::TypeText(text, "✓", kPasswordSeconds, options);
}

}  // namespace nudge::Extension
