// One-line show, hide and fade operations for images and labels, localised text
// on a label, and the check mark of a solved code lock. Each first completes the
// tweens running on the same image or label, so a new show or hide never fights an
// unfinished one. Fades last 1 s with the tween library's default ease and change
// only the alpha.
#pragma once

#include "game/TextID.h"
#include "platform/tween/Tween.h"

namespace eng {
class Image;
class RawImage;
class Text;
}  // namespace eng

namespace nudge::Extension {

inline constexpr float kFadeSeconds = 1.0f;
inline constexpr float kPasswordSeconds = 0.5f;

void Visiable(eng::Image& image);
void Visiable(eng::Image& image, bool raycastTarget);
void Visiable(eng::Text& text);
void InVisiable(eng::Image& image);
void InVisiable(eng::Image& image, bool raycastTarget);
void InVisiable(eng::Text& text);

eng::Tween ShowImage(eng::Image& image);
eng::Tween ShowImage(eng::Image& image, bool raycastTarget);
eng::Tween HideImage(eng::Image& image);
eng::Tween HideImage(eng::Image& image, bool raycastTarget);
eng::Tween ShowText(eng::Text& text);
eng::Tween ShowText(eng::Text& text, bool raycastTarget);
eng::Tween HideText(eng::Text& text);
eng::Tween HideText(eng::Text& text, bool raycastTarget);
// Fades the texture image out, then deactivates its object.
void HideRawImage(eng::RawImage& image);

// The label shows the text of `textId` in the player's language (empty if the
// text resource lacks it).
void SetText(eng::Text& text, TextID textId);
// Scrambles the label into "✓" over half a second.
eng::Tween PasswordRight(eng::Text& text);

}  // namespace nudge::Extension
