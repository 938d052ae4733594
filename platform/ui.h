// The UI as the game sees it: canvases and rectangles, images and texts, layout, pointer events,
// buttons and scroll views, the sprite atlas, and the draw lists for the renderer.
#pragma once

#include "platform/ui_controls.h"
#include "platform/ui_draw.h"
#include "platform/ui_events.h"
#include "platform/ui_font.h"
#include "platform/ui_graphic.h"
#include "platform/ui_layout.h"
#include "platform/ui_rect.h"
#include "platform/ui_sprites.h"
