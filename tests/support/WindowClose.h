#pragma once
// The window system's close control, as a window manager uses it.
#include <X11/Xlib.h>

// The mapped top-level window that offers WM_DELETE_WINDOW (the program's
// window), or 0.
Window findClosableWindow(Display* display);
// A WM_DELETE_WINDOW request sent to the window.
void requestWindowClose(Display* display, Window window);
