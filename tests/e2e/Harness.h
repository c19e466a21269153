#pragma once
// Runs the real program as a user does: on its own virtual X display, driven
// by synthetic pointer and key input, judged by screenshots, by the sound it
// writes and by its exit status.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Files.h"

namespace e2e {

using Seconds = std::chrono::duration<double>;

// Polls `ready` every `step` until it holds or `limit` has passed.
bool waitUntil(Seconds limit, const std::function<bool()>& ready, Seconds step = std::chrono::milliseconds(25));

// A screenshot of the whole screen: RGB, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // 0 for white up to 255 for black: 255 minus the mean of the channels.
  // Points off the screen read as white.
  int darkness(int x, int y) const;
  bool savePng(const std::string& path) const;
};

// A temporary folder, removed with everything in it.
using ::TempDir;

// Xvfb on a display number no one else uses (started by scripts/xvfb.sh), with one client connection for
// screenshots and input (the XTest extension, as xdotool uses it).
class VirtualDisplay {
 public:
  explicit VirtualDisplay(int width = 1280, int height = 1024);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return dpy != nullptr; }
  const std::string& name() const { return displayName; }
  const std::string& error() const { return failure; }

  Picture screenshot();
  void moveTo(int x, int y);
  // Moves in small steps, as a hand would, ending exactly at (x, y).
  void glideTo(int x, int y);
  void pressButton();
  void releaseButton();
  void tapKey(unsigned long keysym);
  // The mapped top-level window that offers WM_DELETE_WINDOW, or 0.
  Window findClosableWindow();
  // Places and sizes a window, as a window manager would.
  void moveResizeWindow(Window window, int x, int y, int width, int height);
  // What the window manager sends when the window's close control is used.
  void sendDeleteWindow(Window window);
  // Stops the X server's process, as a hung display would be, and lets it
  // go on; nothing above may be used while it is stopped. The destructor
  // lets a stopped server go on before it ends it.
  void stopServer();
  void continueServer();

 private:
  pid_t server = -1;
  bool stopped = false;
  Display* dpy = nullptr;
  std::string displayName;
  std::string failure;
  int pointerX = 0;
  int pointerY = 0;
};

// Where the program's sound goes: OpenAL Soft's wave writer, or no audio
// device at all (a driver that does not exist).
enum class Audio { Captured, NoDevice };
// Where the program's standard error goes: the log that log() reads, or
// nowhere, closed before the program starts (as a service manager may).
enum class Console { Logged, Closed };

// How the program is started, beyond its folder and its sound file.
struct Launch {
  Audio audio = Audio::Captured;
  Console console = Console::Logged;
  // Variables set in its environment, over this process's.
  std::vector<std::pair<std::string, std::string>> environment;
  // Resource limits (RLIMIT_FSIZE and the like) set before it starts, soft
  // and hard alike.
  std::vector<std::pair<int, unsigned long long>> limits;
};

// The built program, started with a fixed argument list in `workDir` on the
// virtual display. Unless `audio` is NoDevice, OpenAL Soft's wave writer
// takes the place of an audio device and writes the program's mixed output
// to `soundFile`, or to a scratch file of its own when `soundFile` is "".
class Program {
 public:
  Program(const VirtualDisplay& display, const std::string& workDir, const std::string& soundFile,
          Audio audio = Audio::Captured, Console console = Console::Logged);
  Program(const VirtualDisplay& display, const std::string& workDir, const std::string& soundFile,
          const Launch& launch);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool running();
  // Waits for the program to end by itself: its exit status, or -1 when it
  // was killed by a signal or had not ended within `limit` (then it is
  // killed).
  int waitExit(Seconds limit);
  // The signal that ended the program; 0 while it runs, when it exited, or
  // when waitExit had to kill it.
  int killedBy();
  // Sends `signal` to the program while it runs; false when it has ended.
  bool signal(int signal);
  // Whether a signal sent to the program waits to be taken.
  bool pending(int signal) const;
  std::string log() const;
  // What the program said on the console, line by line.
  std::vector<std::string> logLines() const;

 private:
  TempDir scratch;
  pid_t pid = -1;
  int status = -1;
  bool ended = false;
};

// Mono samples of a WAV file, the channels mixed.
struct Sound {
  int rate = 0;
  std::vector<float> samples;

  bool load(const std::string& path);
  double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0; }
  float peak() const;
  // RMS in consecutive windows of `window` seconds.
  std::vector<double> envelope(double window) const;
};

// "" when the WAV file's header was finished: the RIFF size and the size of
// its data chunk agree with the file's length. A writer stopped before it
// closed leaves them as they were when it began.
std::string waveHeaderProblem(const std::string& path);

// The environment that puts `library` in the program's LD_PRELOAD. The
// sanitizer build's runtime, which must otherwise come first, is told to
// accept it.
std::vector<std::pair<std::string, std::string>> preloading(const std::string& library);

// Paths fixed at build time.
std::string programPath();
// The preload libraries (tests/e2e/preload/): no thread for the signal
// watchdog; no memory for the GL driver.
std::string noWatchdogThreadLibrary();
std::string glDriverOutOfMemoryLibrary();
std::string sourceDir();
std::string outputDir();

}  // namespace e2e
