#pragma once
// Draws into the GL window's back buffer outside the frame loop and reads
// the result back: white, the pixel projection of a frame (origin top left,
// y down), then the given drawing. Needs the GL window (a live GlutApp).
#include <functional>

#include "ofAppGlutWindowInternal.h"

ofFramePixels renderCanvas(const std::function<void()>& draw);
