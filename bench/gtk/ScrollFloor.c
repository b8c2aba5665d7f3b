/* The least an X client can do to show a grid scrolling one row at a time: a window of the grid's
 * size (80 x 24 cells of 8 x 17 pixels), and for each scroll one copy of the area up by a row and
 * one fill of the row it uncovers, flushed to the server before the next. This is the server's
 * share of a long run in the window when every write is on the screen before the program goes
 * on; scripts/measure-window.sh prints it beside the window's long run.
 *
 * Usage: ScrollFloor [SCROLLS [RUNS]]: the median of RUNS runs of SCROLLS scrolls, in ms. By
 * default 1800 scrolls (about as many of the window's shows in the long run follow a scroll of the
 * grid) and 5 runs.
 * DISPLAY names the server.
 */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kWidth = 80 * 8, kCell = 17, kHeight = 24 * kCell };

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int Compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  const int scrolls = argc > 1 ? atoi(argv[1]) : 1800;
  const int runs = argc > 2 ? atoi(argv[2]) : 5;
  if (scrolls <= 0 || runs <= 0 || runs > 99) {
    fprintf(stderr, "usage: ScrollFloor [SCROLLS [RUNS]]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "ScrollFloor: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0,
                          BlackPixel(display, screen), BlackPixel(display, screen));
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XEvent event;
  do XNextEvent(display, &event);
  while (event.type != Expose);
  const GC gc = XCreateGC(display, window, 0, NULL);

  double times[99];
  for (int run = 0; run < runs; ++run) {
    const double start = Now();
    for (int i = 0; i < scrolls; ++i) {
      XCopyArea(display, window, window, gc, 0, kCell, kWidth, kHeight - kCell, 0, 0);
      XSetForeground(display, gc, (i & 1) ? 0xC0C0C0 : 0x000000);
      XFillRectangle(display, window, gc, 0, kHeight - kCell, kWidth, kCell);
      XFlush(display);
    }
    XSync(display, False);
    times[run] = Now() - start;
  }
  qsort(times, (size_t)runs, sizeof times[0], Compare);
  printf("%.1f\n", times[runs / 2]);
  XCloseDisplay(display);
  return 0;
}
