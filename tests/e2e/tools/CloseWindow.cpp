// Does to a window what a window manager or the player's desktop does, for the end-to-end
// tests: a virtual X server has no window manager to do it. Usage: e2e_close_window TITLE
// [close|hide|unfocus]
//   close    (the default) the close button or Alt+F4: a WM_DELETE_WINDOW message;
//   hide     the window put away (unmapped), as a minimise or a switch of workspace does;
//   unfocus  the window given the focus, then another window taking it.
// Exit 0 when it was done, 1 when no window has that title, 2 for bad words or no display.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool HasTitle(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool same = std::strcmp(name, title) == 0;
  XFree(name);
  return same;
}

// Depth first from `window`; 0 when none has the title.
Window Find(Display* display, Window window, const char* title) {
  if (HasTitle(display, window, title)) return window;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = Find(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}

void TakeTheFocusAway(Display* display, Window window) {
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  // Long enough for the game to see that it has the focus before it loses it.
  usleep(500'000);
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
}

}  // namespace

int main(int argc, char** argv) {
  const char* what = argc == 3 ? argv[2] : "close";
  const bool known =
      std::strcmp(what, "close") == 0 || std::strcmp(what, "hide") == 0 || std::strcmp(what, "unfocus") == 0;
  if (argc < 2 || argc > 3 || !known) {
    std::fprintf(stderr, "usage: e2e_close_window TITLE [close|hide|unfocus]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "e2e_close_window: no display\n");
    return 2;
  }
  const Window window = Find(display, DefaultRootWindow(display), argv[1]);
  if (window == 0) {
    std::fprintf(stderr, "e2e_close_window: no window is called %s\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  if (std::strcmp(what, "hide") == 0) {
    XUnmapWindow(display, window);
  } else if (std::strcmp(what, "unfocus") == 0) {
    TakeTheFocusAway(display, window);
  } else {
    AskToClose(display, window);
  }
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
