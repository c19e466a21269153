#pragma once
// What the drawing and the fonts may ask of the current window: whether GL
// calls reach a real context, and whether GLUT is running. Both are false
// without a window.
#include "ofKitInternal.h"

bool ofHasGLContext();
bool ofHasGlut();
