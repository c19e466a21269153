/*
 * Closes a window the way a window manager does. It scans the root's children for a viewable one
 * that lists WM_DELETE_WINDOW among its WM protocols. It then sends that window a WM_PROTOCOLS
 * client message naming the protocol.
 */
#include "WindowClose.h"

#include <X11/Xutil.h>

Window findClosableWindow(Display* display) {
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window rootReturn, parent, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) return 0;
  // The scan stops at the first match, in the stacking order that XQueryTree returns, bottom-most
  // first.
  for (unsigned int i = 0; i < count && !found; i++) {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display, children[i], &attrs) || attrs.map_state != IsViewable) continue;
    Atom* protocols = nullptr;
    int n = 0;
    if (XGetWMProtocols(display, children[i], &protocols, &n)) {
      for (int k = 0; k < n; k++) {
        if (protocols[k] == deleteWindow) found = children[i];
      }
      XFree(protocols);
    }
  }
  if (children) XFree(children);
  return found;
}

void requestWindowClose(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // l[0] carries the protocol atom and l[1] the timestamp, as a WM_PROTOCOLS message lays them
  // out.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}
