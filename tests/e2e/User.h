#pragma once
// What a user does with the program and what they see, on top of the
// harness: hold, choose from a pie menu, drag a handle, press Escape; the bare
// table, an open menu, a highlighted slice, a bar, a line, a ball, a ring.
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "Pointer.h"

namespace e2e {

using Point = PixelPoint;

// One run of the program on its own display, its sound captured to a file.
class Session {
 public:
  // Starts the program in `workDir` (the project's folder by default).
  explicit Session(const std::string& workDir = sourceDir(), Audio audio = Audio::Captured,
                   Console console = Console::Logged);
  Session(const std::string& workDir, const Launch& launch);

  VirtualDisplay display;
  TempDir scratch;
  std::string soundPath;
  std::unique_ptr<Program> program;
  Picture last;  // the latest screenshot

  // Why the display or the program could not start, or "".
  std::string startError() const;
  const Picture& shot();
  // Takes screenshots until `seen` holds for one; false after `limit`.
  bool waitToSee(const std::function<bool(const Picture&)>& seen, Seconds limit = std::chrono::seconds(20));
  // Waits for the first frames: the table, empty.
  bool waitForTable();

  // Presses at `at` and holds still until the pie menu shows there.
  bool openMenu(Point at);
  // With a menu open at `centre`, glides into the slice at `centre + offset`,
  // waits for it to be highlighted, and releases.
  bool chooseFromMenu(Point centre, Point offset);
  // Holds at `at` and chooses `entry` from the menu ("bang", "wall",
  // "string" on the table; "CLEAR", "EXIT" in the band).
  bool choose(const std::string& entry, Point at);
  // Grabs the handle at `from` and drags it to `to`; `letGo` releases it.
  void dragHandle(Point from, Point to, bool letGo = true);
  void pressEscape();
  // Waits for the program to end by itself; its exit status or -1.
  int exitStatus(Seconds limit = std::chrono::seconds(20));
  // The captured sound, read after the program has ended.
  bool sound(Sound& out) const;
  // Saves the latest screenshot under the build's output folder.
  void keepPicture(const std::string& name);
};

// "" when the screen shows the table full screen: white, with the double
// frame of 1-pixel black outlines 118 and 120 pixels inside each edge of the
// screen; otherwise what is wrong.
std::string tableProblem(const Picture& pic);
// The table with nothing on it: the frame, and white everywhere else.
bool bareTable(const Picture& pic);
// The number of dark pixels (darkness > `threshold`) in a rectangle,
// leaving out the double frame's lines.
int darkPixels(const Picture& pic, int x0, int y0, int x1, int y1, int threshold = 100);
// An open pie menu centred at `c`: its double rim at the menu's radius over
// light or dark slices.
bool menuShown(const Picture& pic, Point c);
// The slice around the direction of `offset` from the centre is dark.
bool sliceHighlighted(const Picture& pic, Point c, Point offset);
// Dark pixels of text near a slice's label anchor, half the menu's radius from
// the centre in the direction `degrees` (clockwise from 3 o'clock).
int labelInk(const Picture& pic, Point c, double degrees);
// A handle's square, 25 pixels across with a black outline, centred at `c`.
bool handleAt(const Picture& pic, Point c);
// A wall as a new one hangs: a black bar 20 pixels thick from `top` straight
// down for `length` pixels, and no further.
bool wallBar(const Picture& pic, Point top, int length = 200);
// A string at rest hanging from `top`: a thin black line `length` pixels long.
bool stringLine(const Picture& pic, Point top, int length = 200);
// A ball: a black ring of radius 8 around a dark core, found in the rectangle;
// its centre is written to `where`.
bool findBall(const Picture& pic, int x0, int y0, int x1, int y1, Point* where);
// Every ball whose centre lies in the rectangle.
std::vector<Point> findBalls(const Picture& pic, int x0, int y0, int x1, int y1);
// A ring centred near `c`: a thin dark circle of some radius between 10 and
// 90, looked for where `before` shows empty table.
bool ringAround(const Picture& pic, Point c, const Picture& before);
// Counts the balls that enter the rectangle, one at a time, until `count`
// have; false if they don't within `limit`.
bool seeBallsPass(Session& run, int x0, int y0, int x1, int y1, int count, Seconds limit = std::chrono::seconds(30));

}  // namespace e2e
