/*
 * Starts Xvfb through a helper script and the program under test as child processes, drives the
 * display with XTest input, reads the screen back as RGB, and inspects the WAV file that OpenAL
 * Soft writes. VirtualDisplay owns the server process and one client connection; Program takes the
 * display's name for DISPLAY and runs in an environment that points OpenAL Soft at a config file
 * in its own scratch folder. Both children get PR_SET_PDEATHSIG, so they die with the harness.
 * Sound and waveHeaderProblem read the captured file once the program has closed it.
 */
#include "Harness.h"

#include "Pixels.h"
#include "WindowClose.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

// The process's current environment, which environmentWith copies for the program.
extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Windows can vanish between a query and the next request while the program
// ends; such errors are expected and ignored.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The pointers refer into `strings`' buffers and end with the null that execve and execvp need, so
// `strings` must outlive the exec call and stay unchanged until then.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The environment of this process with the named variables replaced; of
// two values for one name the later one holds.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e; e++) {
    std::string entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : set) {
      // The name is matched together with '=', so setting "DISPLAY" does not drop an entry such as
      // "DISPLAY2=...".
      if (entry.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    }
    if (!replaced) env.push_back(entry);
  }
  for (size_t i = 0; i < set.size(); i++) {
    bool overridden = false;
    // Only the last value of a repeated name is appended: {("A","1"), ("A","2")} yields "A=2"
    // once.
    for (size_t later = i + 1; later < set.size(); later++) overridden |= set[later].first == set[i].first;
    if (!overridden) env.push_back(set[i].first + "=" + set[i].second);
  }
  return env;
}

// Polls every 10 ms. Returns true once the child is reaped, and also when waitpid fails (for
// example when the child was already reaped), in which case `status` is left as it was.
bool waitChild(pid_t pid, Seconds limit, int* status) {
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
  for (;;) {
    pid_t r = waitpid(pid, status, WNOHANG);
    if (r == pid) return true;
    if (r < 0) return true;  // already reaped
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Escalates to SIGKILL and a blocking wait when `grace` runs out, so the child is always reaped.
// The pid guard keeps kill away from 0 and -1, which would signal a whole process group or every
// process.
void stopChild(pid_t pid, int signal, Seconds grace) {
  if (pid <= 0) return;
  int status = 0;
  kill(pid, signal);
  if (!waitChild(pid, grace, &status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

}  // namespace

// `ready` is tested before the deadline, so even a zero limit checks it once.
bool waitUntil(Seconds limit, const std::function<bool()>& ready, Seconds step) {
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
  for (;;) {
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(step);
  }
}

int Picture::darkness(int x, int y) const {
  if (!contains(x, y)) return 0;
  // The index is computed in size_t so that large pictures cannot overflow int; points outside
  // read as 0.
  return ::darkness(&rgb[(static_cast<size_t>(y) * width + x) * 3]);
}

bool Picture::savePng(const std::string& path) const { return ::savePng(path, width, height, rgb.data()); }

VirtualDisplay::VirtualDisplay(int width, int height) {
  // The handler is process-wide and covers every X connection.
  XSetErrorHandler(ignoreXError);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int ready[2];
  // The write end is passed to the script by number; it has no close-on-exec flag, so bash
  // inherits it.
  if (pipe(ready) == 0) {
    // scripts/xvfb.sh becomes Xvfb on a free display number, which it writes
    // to the pipe once it accepts clients, closing the pipe without a word
    // when it cannot start.
    std::vector<std::string> args = {"bash", sourceDir() + "/scripts/xvfb.sh", std::to_string(ready[1]), screen};
    std::vector<char*> argv = pointers(args);
    // The pid is taken before fork so the child can tell whether its parent died before prctl took
    // effect.
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      close(ready[0]);
      // Standard streams go to /dev/null; the pipe's write end stays open for the script.
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      execvp("bash", argv.data());
      _exit(127);
    }
    // With the parent's write end closed, read returns 0 as soon as the script exits or closes the
    // pipe without writing.
    close(ready[1]);
    std::string said;
    auto deadline = Clock::now() + std::chrono::seconds(20);
    // Waits up to 20 s for a full line, in 100 ms polls. `child > 0` excludes a failed fork.
    while (child > 0 && Clock::now() < deadline && said.find('\n') == std::string::npos) {
      pollfd p{ready[0], POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[32];
        ssize_t got = read(ready[0], buf, sizeof buf);
        if (got <= 0) break;
        said.append(buf, static_cast<size_t>(got));
      }
    }
    close(ready[0]);
    if (child > 0 && said.find('\n') != std::string::npos) {
      server = child;
      // For example, "99\n" gives ":99".
      displayName = ":" + said.substr(0, said.find('\n'));
      dpy = XOpenDisplay(displayName.c_str());
    } else if (child > 0) {
      // No number arrived, so the script is killed and `dpy` stays null.
      stopChild(child, SIGKILL, std::chrono::seconds(2));
    }
  }
  // A null `dpy` covers a pipe or fork failure, no number, and a failed XOpenDisplay. In that last
  // case `server` is already set, so the destructor still stops it.
  if (!dpy) {
    failure = "could not start Xvfb on a free display (is the xvfb package installed?)";
    return;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
    failure = "the X server lacks the XTEST extension";
    XCloseDisplay(dpy);
    dpy = nullptr;
  }
}

VirtualDisplay::~VirtualDisplay() {
  // XCloseDisplay talks to the server, and a stopped server cannot act on SIGTERM, so it must run
  // again first.
  continueServer();
  if (dpy) XCloseDisplay(dpy);
  stopChild(server, SIGTERM, std::chrono::seconds(3));
}

Picture VirtualDisplay::screenshot() {
  Picture pic;
  Window root = DefaultRootWindow(dpy);
  XWindowAttributes attrs;
  XGetWindowAttributes(dpy, root, &attrs);
  // Grabs the whole root window. On failure the Picture stays empty, with width 0.
  XImage* image = XGetImage(dpy, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (!image) return pic;
  pic.width = image->width;
  pic.height = image->height;
  pic.rgb.resize(static_cast<size_t>(pic.width) * pic.height * 3);
  // Fast path for 32-bit little-endian pixels whose bytes lie in memory as blue, green, red,
  // unused; hence offsets 2, 1, 0.
  const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                      image->blue_mask == 0xff && image->byte_order == LSBFirst;
  unsigned char* out = pic.rgb.data();
  for (int y = 0; y < pic.height; y++) {
    // Rows advance by bytes_per_line, which may include padding beyond width * 4.
    const unsigned char* row = reinterpret_cast<unsigned char*>(image->data) + y * image->bytes_per_line;
    for (int x = 0; x < pic.width; x++) {
      if (direct) {
        out[0] = row[x * 4 + 2];
        out[1] = row[x * 4 + 1];
        out[2] = row[x * 4 + 0];
      } else {
        // Other layouts are read pixel by pixel through XGetPixel, then masked and shifted.
        unsigned long p = XGetPixel(image, x, y);
        out[0] = static_cast<unsigned char>((p & image->red_mask) >> 16);
        out[1] = static_cast<unsigned char>((p & image->green_mask) >> 8);
        out[2] = static_cast<unsigned char>(p & image->blue_mask);
      }
      out += 3;
    }
  }
  XDestroyImage(image);
  return pic;
}

void VirtualDisplay::moveTo(int x, int y) {
  // Screen -1 means the current screen. XSync waits until the server has handled the motion before
  // returning.
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XSync(dpy, False);
  // Only moves made here are tracked; glideTo starts from this remembered point.
  pointerX = x;
  pointerY = y;
}

void VirtualDisplay::glideTo(int x, int y) {
  const int fromX = pointerX, fromY = pointerY;
  // About one step per 8 pixels: from (0,0) to (300,400) the hypot is 500, giving 62 steps. At i
  // == steps the point is exactly (x, y).
  const int steps = std::max(1, static_cast<int>(std::hypot(x - fromX, y - fromY) / 8));
  for (int i = 1; i <= steps; i++) {
    moveTo(fromX + (x - fromX) * i / steps, fromY + (y - fromY) * i / steps);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

void VirtualDisplay::pressButton() {
  // Button 1, the left button.
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XSync(dpy, False);
}

void VirtualDisplay::releaseButton() {
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XSync(dpy, False);
}

void VirtualDisplay::tapKey(unsigned long keysym) {
  // Press and release are sent back to back, then synced together.
  KeyCode code = XKeysymToKeycode(dpy, keysym);
  XTestFakeKeyEvent(dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(dpy, code, False, CurrentTime);
  XSync(dpy, False);
}

Window VirtualDisplay::findClosableWindow() { return ::findClosableWindow(dpy); }

void VirtualDisplay::moveResizeWindow(Window window, int x, int y, int width, int height) {
  XMoveResizeWindow(dpy, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(dpy, False);
}

void VirtualDisplay::sendDeleteWindow(Window window) {
  requestWindowClose(dpy, window);
  XSync(dpy, False);
}

void VirtualDisplay::stopServer() {
  // `stopped` is set only if the signal was delivered, so continueServer knows whether SIGCONT is
  // needed.
  if (server > 0 && kill(server, SIGSTOP) == 0) stopped = true;
}

void VirtualDisplay::continueServer() {
  if (stopped) kill(server, SIGCONT);
  stopped = false;
}

Program::Program(const VirtualDisplay& display, const std::string& workDir, const std::string& soundFile,
                 Audio audio, Console console)
    : Program(display, workDir, soundFile, Launch{audio, console, {}, {}}) {}

Program::Program(const VirtualDisplay& display, const std::string& workDir, const std::string& soundFile,
                 const Launch& launch) {
  const std::string dir = scratch.path();
  // An empty `soundFile` sends the sound into the scratch folder.
  const std::string wav = soundFile.empty() ? dir + "/sound.wav" : soundFile;
  // OpenAL Soft's wave writer in place of an audio device: the run is the
  // same on every machine, and what the program plays can be measured.
  writeFile(dir + "/alsoft.conf",
            "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\ndither = false\n"
            "[wave]\nfile = " + wav + "\n");
  std::vector<std::pair<std::string, std::string>> set = {
      {"DISPLAY", display.name()},
      {"ALSOFT_CONF", dir + "/alsoft.conf"},
      {"ALSOFT_DRIVERS", launch.audio == Audio::Captured ? "wave" : "no-such-driver"}};
  // Appended after the three above, so a caller's value for the same name wins in environmentWith.
  set.insert(set.end(), launch.environment.begin(), launch.environment.end());
  std::vector<std::string> env = environmentWith(set);
  std::vector<char*> envp = pointers(env);
  // Soft and hard limits are both set to `value`. Everything is built before fork, so the child
  // only makes system calls.
  std::vector<rlimit> limits;
  for (const auto& [resource, value] : launch.limits) {
    limits.push_back({static_cast<rlim_t>(value), static_cast<rlim_t>(value)});
  }
  std::vector<std::string> args = {programPath()};
  std::vector<char*> argv = pointers(args);
  const std::string logPath = dir + "/log.txt";
  pid_t parent = getpid();
  pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    // Distinct exit codes tell failures apart through waitExit: 126 for chdir, 125 for setrlimit,
    // 127 for exec.
    if (chdir(workDir.c_str()) != 0) _exit(126);
    // Truncated on each start; standard output and, when Logged, standard error go here.
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(log, 1);
    // The limits come after the files are opened, so limits such as RLIMIT_FSIZE or RLIMIT_NOFILE
    // cannot stop them opening.
    for (size_t i = 0; i < limits.size(); i++) {
      if (setrlimit(launch.limits[i].first, &limits[i]) != 0) _exit(125);
    }
    if (launch.console == Console::Logged) {
      dup2(log, 2);
    } else {
      // Closed rather than redirected, so the program's writes to descriptor 2 fail.
      close(2);
    }
    // execve uses the built path directly, with no PATH search, and the prepared environment.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
}

Program::~Program() {
  // A program already reaped is left alone.
  if (!ended && pid > 0) stopChild(pid, SIGKILL, std::chrono::seconds(5));
}

bool Program::running() {
  if (ended || pid <= 0) return false;
  // `ended` latches once waitpid reaps the child, and `status` holds its result.
  if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
  return !ended;
}

int Program::waitExit(Seconds limit) {
  if (pid <= 0) return -1;
  if (!ended) {
    if (!waitChild(pid, limit, &status)) {
      // stopChild reaps into its own variable, so `status` stays -1 and killedBy reports 0.
      stopChild(pid, SIGKILL, std::chrono::seconds(5));
      ended = true;
      return -1;
    }
    ended = true;
  }
  // A death by signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// running() reaps a program that has ended but not yet been waited for, so its status is known
// before it is tested.
int Program::killedBy() {
  // The status stays -1 when the harness reaped the program itself.
  return !running() && ended && status != -1 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// running() is checked first, so no signal goes to a pid that has already been reaped.
bool Program::signal(int signal) { return running() && kill(pid, signal) == 0; }

bool Program::pending(int signal) const {
  // The process's pending signals, a mask in hex with bit n - 1 for signal n.
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    // ShdPnd is the process-wide pending set; the hex after the 7-character prefix is parsed, and
    // signal 10 is bit 9, mask 0x200.
    if (line.rfind("ShdPnd:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}

// Read from the scratch folder, so it stays available after the program ends, for as long as this
// object lives.
std::string Program::log() const { return readFile(scratch.path() + "/log.txt"); }

std::vector<std::string> Program::logLines() const {
  std::vector<std::string> lines;
  std::istringstream in(log());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Sound::load(const std::string& path) {
  SF_INFO info;
  std::memset(&info, 0, sizeof info);
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  // Frames are interleaved, channels per frame; `got` may come out shorter than info.frames.
  std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
  sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  rate = info.samplerate;
  // Each frame becomes the mean of its channels: stereo 0.5 and -0.1 give 0.2.
  samples.assign(static_cast<size_t>(got), 0.0f);
  for (sf_count_t i = 0; i < got; i++) {
    float sum = 0;
    for (int c = 0; c < info.channels; c++) sum += frames[static_cast<size_t>(i) * info.channels + c];
    samples[static_cast<size_t>(i)] = sum / info.channels;
  }
  return true;
}

float Sound::peak() const {
  float p = 0;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

std::vector<double> Sound::envelope(double window) const {
  std::vector<double> out;
  // At least one sample per window: 0.01 s at 44100 Hz gives 441. A trailing partial window is
  // dropped.
  const size_t n = std::max<size_t>(1, static_cast<size_t>(window * rate));
  for (size_t start = 0; start + n <= samples.size(); start += n) {
    double sum = 0;
    for (size_t i = start; i < start + n; i++) sum += double(samples[i]) * samples[i];
    out.push_back(std::sqrt(sum / n));
  }
  return out;
}

namespace {
uint32_t le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  // Little-endian: the byte at `at` is the lowest.
  for (int i = 3; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}
}  // namespace

std::string waveHeaderProblem(const std::string& path) {
  const std::string bytes = readFile(path);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return "not a RIFF WAVE file (" + std::to_string(bytes.size()) + " bytes)";
  }
  std::ostringstream problem;
  // The RIFF size counts every byte after the first 8.
  if (le32(bytes, 4) + 8ull != bytes.size()) {
    problem << "RIFF size " << le32(bytes, 4) << " in a file of " << bytes.size() << " bytes";
    return problem.str();
  }
  // Each step skips the 8-byte chunk header, the chunk's size and one pad byte when the size is
  // odd.
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + le32(bytes, at + 4) + (le32(bytes, at + 4) & 1)) {
    if (bytes.compare(at, 4, "data") != 0) continue;
    // Computed in 64 bits, so a bogus size cannot wrap around.
    const uint64_t end = at + 8ull + le32(bytes, at + 4);
    // The data chunk must end exactly at the end of the file.
    if (end == bytes.size()) return "";
    problem << "the data chunk ends at " << end << " in a file of " << bytes.size() << " bytes";
    return problem.str();
  }
  return "no data chunk";
}

std::vector<std::pair<std::string, std::string>> preloading(const std::string& library) {
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // Existing sanitizer options are kept, with ':' separating the added one.
  std::string options = sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "";
  return {{"LD_PRELOAD", library}, {"ASAN_OPTIONS", options + "verify_asan_link_order=0"}};
}

// These values are fixed when the harness is built.
std::string programPath() { return BOUNCER_PROGRAM; }
std::string noWatchdogThreadLibrary() { return BOUNCER_PRELOAD_NO_WATCHDOG_THREAD; }
std::string glDriverOutOfMemoryLibrary() { return BOUNCER_PRELOAD_GL_DRIVER_OUT_OF_MEMORY; }
std::string sourceDir() { return BOUNCER_SOURCE_DIR; }
std::string outputDir() {
  std::error_code ec;
  // Created on each call; a failure is ignored here.
  std::filesystem::create_directories(BOUNCER_E2E_OUT, ec);
  return BOUNCER_E2E_OUT;
}

}  // namespace e2e
