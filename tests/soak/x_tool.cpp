// Help for the scripts that drive the program on an X display:
//   bouncer_x_tool close      uses the close control of every top-level window
//                             that offers it (WM_DELETE_WINDOW, as a window
//                             manager sends it); exits 0 when it reached one.
//   bouncer_x_tool pixel X Y  prints the screen's darkness at (X, Y), 0 for
//                             white to 255 for black.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WindowClose.h"

namespace {

int closeWindows(Display* display) {
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  int closed = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; i++) {
      Atom* offered = nullptr;
      int n = 0;
      if (!XGetWMProtocols(display, children[i], &offered, &n)) continue;
      bool closable = false;
      for (int k = 0; k < n; k++) closable = closable || offered[k] == deleteWindow;
      XFree(offered);
      if (!closable) continue;
      requestWindowClose(display, children[i]);
      closed++;
    }
    if (children) XFree(children);
  }
  XSync(display, False);
  std::printf("closed %d window(s)\n", closed);
  return closed > 0 ? 0 : 1;
}

int pixel(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 1;
  const unsigned long p = XGetPixel(image, 0, 0);
  const unsigned long r = (p & image->red_mask) >> __builtin_ctzl(image->red_mask);
  const unsigned long g = (p & image->green_mask) >> __builtin_ctzl(image->green_mask);
  const unsigned long b = (p & image->blue_mask) >> __builtin_ctzl(image->blue_mask);
  XDestroyImage(image);
  std::printf("%lu\n", 255 - (r + g + b) / 3);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bouncer_x_tool: cannot open the display\n");
    return 2;
  }
  int status = 2;
  if (argc == 2 && std::strcmp(argv[1], "close") == 0) {
    status = closeWindows(display);
  } else if (argc == 4 && std::strcmp(argv[1], "pixel") == 0) {
    status = pixel(display, std::atoi(argv[2]), std::atoi(argv[3]));
  } else {
    std::fprintf(stderr, "usage: bouncer_x_tool close | pixel X Y\n");
  }
  XCloseDisplay(display);
  return status;
}
