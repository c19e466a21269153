// Uses the window system's close control on every top-level window of the
// display that offers it: sends WM_DELETE_WINDOW, as a window manager does
// when the user clicks the close button. Exits 0 when it reached a window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_close: cannot open the display\n");
    return 2;
  }
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window root = DefaultRootWindow(display);
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  int closed = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; i++) {
      Atom* offered = nullptr;
      int n = 0;
      if (!XGetWMProtocols(display, children[i], &offered, &n)) continue;
      bool closable = false;
      for (int k = 0; k < n; k++) closable = closable || offered[k] == deleteWindow;
      XFree(offered);
      if (!closable) continue;
      XEvent event = {};
      event.xclient.type = ClientMessage;
      event.xclient.window = children[i];
      event.xclient.message_type = protocols;
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(deleteWindow);
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, children[i], False, NoEventMask, &event);
      closed++;
    }
    if (children) XFree(children);
  }
  XSync(display, False);
  XCloseDisplay(display);
  std::printf("x_close: closed %d window(s)\n", closed);
  return closed > 0 ? 0 : 1;
}
