// The engine's own components as templates know them (names in docs/templates.md).
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Layout.h"

namespace eng {

// Graphic (abstract), Image, RawImage, Text, Button, HorizontalLayout,
// AspectRatioFitter, ClipMask, PolygonOutline, DrawOrder, Canvas and HitTester. Register them
// before game classes that derive from them (PolygonImage takes over Image).
void RegisterEngineComponents(ComponentRegistry& registry);

// Names of the engine's enums in templates.
void Reflect(EnumBuilder<FillMethod>& e);
void Reflect(EnumBuilder<TextAnchor>& e);
void Reflect(EnumBuilder<AspectRatioFitter::Mode>& e);

}  // namespace eng
