// Synthesizes the program's two samples into a folder (default "data"):
//   wall.wav    a short dry wooden knock: a few damped modes of a wooden bar
//               and a brief filtered noise for the strike, faded in over 1 ms
//               so it starts from silence, faded out to exact silence.
//   string.wav  a plucked-string tone, A3 (220 Hz), as a seamless loop: a sum
//               of harmonics weighted as a string plucked near its end, 0.5 s
//               long, which is exactly 110 periods, so the end runs into the
//               start with no step.
// Both mono, 44.1 kHz, 16-bit. The output is the same on every run.
//
//   bouncer_synth [folder]
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

bool writeWav(const std::string& path, const std::vector<double>& signal) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "bouncer_synth: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  std::vector<int16_t> pcm;
  pcm.reserve(signal.size());
  for (double x : signal) {
    x = x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
    pcm.push_back(static_cast<int16_t>(std::lrint(x * 32767.0)));
  }
  bool ok = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size())) ==
            static_cast<sf_count_t>(pcm.size());
  sf_close(file);
  return ok;
}

void normalize(std::vector<double>& signal, double peak) {
  double max = 0.0;
  for (double x : signal) max = std::fmax(max, std::fabs(x));
  if (max > 0.0)
    for (double& x : signal) x *= peak / max;
}

std::vector<double> knock() {
  const double length = 0.25;
  const int n = static_cast<int>(length * kRate);
  // Modes of a small wooden block: frequency (Hz), level, decay time (s).
  struct Mode {
    double frequency, level, decay;
  };
  const Mode modes[] = {
      {190.0, 0.55, 0.040}, {523.0, 1.00, 0.028}, {1170.0, 0.55, 0.016},
      {2080.0, 0.30, 0.009}, {3310.0, 0.15, 0.005},
  };
  std::vector<double> out(n, 0.0);
  for (const Mode& m : modes) {
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      out[i] += m.level * std::exp(-t / m.decay) * std::sin(2.0 * kPi * m.frequency * t);
    }
  }
  // The strike: white noise through a one-pole low-pass, gone within ~10 ms.
  uint32_t seed = 12345u;
  double low = 0.0;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    double white = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    low += 0.35 * (white - low);
    double t = static_cast<double>(i) / kRate;
    out[i] += 0.35 * std::exp(-t / 0.0025) * low;
  }
  // Fade in over 1 ms from exact silence, fade out over the last 40 ms.
  const int in = kRate / 1000;
  for (int i = 0; i < in; ++i) out[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
  const int fade = static_cast<int>(0.040 * kRate);
  for (int i = 0; i < fade; ++i) out[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / fade);
  out[0] = 0.0;
  out[n - 1] = 0.0;
  normalize(out, 0.8);
  return out;
}

std::vector<double> stringLoop() {
  const double pitch = 220.0;  // A3
  const int periods = 110;
  const int n = static_cast<int>(std::lround(periods * kRate / pitch));  // 22050, exact
  const double pluckPoint = 0.18;  // fraction of the string's length
  std::vector<double> out(n, 0.0);
  for (int h = 1; pitch * h < 6000.0; ++h) {
    double level = std::fabs(std::sin(h * kPi * pluckPoint)) / std::pow(h, 1.6);
    for (int i = 0; i < n; ++i) {
      // Whole cycles dropped in integers, so the phase is exact everywhere.
      long turns = static_cast<long>(h) * periods * i % n;
      double cycles = static_cast<double>(turns) / n;
      out[i] += level * std::sin(2.0 * kPi * cycles);
    }
  }
  normalize(out, 0.8);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "data";
  bool ok = writeWav(folder + "/wall.wav", knock());
  ok = writeWav(folder + "/string.wav", stringLoop()) && ok;
  return ok ? 0 : 1;
}
