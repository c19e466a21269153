#pragma once
// Where the sound system sends its mix, readings of the system and of a
// player's voices, and the device's close for the signal watchdog
// (ofAppGlutWindow.cpp): for the kit, the tests and the benchmarks.
#include <string>
#include <vector>

#include "ofKitInternal.h"
#include "ofSoundPlayer.h"

// Where the sound system sends its mix; each choice takes effect at the next
// start. By default it opens the system's default audio device.
// - ofSoundSetOutputDevice(name): the named OpenAL device ("" = default).
//   Without audio hardware, OpenAL Soft's null backend (ALSOFT_DRIVERS=null
//   in the environment before the first load) plays in real time into
//   nothing, and its wave backend (ALSOFT_DRIVERS=wave, with ALSOFT_CONF
//   naming a file that holds "[wave]" and "file = out.wav") writes the mix to
//   a file.
// - ofSoundSetRenderedOutput(rate): OpenAL Soft's loopback device, mono float
//   output; nothing reaches a device and the mix (and so every voice)
//   advances only when ofSoundRender asks for it. Tests use this to hear
//   what is played.
void ofSoundSetOutputDevice(const std::string& name);
void ofSoundSetRenderedOutput(int sampleRate);
// Mixes the next `frames` frames of mono output into `out` while the system
// runs on the rendered output; returns the frames written (0 otherwise).
int ofSoundRender(float* out, int frames);
// Whether the system has started (since the last shutdown), and whether it
// then found an output to play on.
bool ofSoundIsStarted();
bool ofSoundHasOutput();
// Voices of all players that are sounding now (held at speed 0 included).
int ofSoundGetVoicesInUse();
// Decoded samples the system holds now: one per file version that loaded
// players use, however many players share it (each one OpenAL buffer when
// there is output).
int ofSoundGetSampleCount();

// The player's voices that are sounding now (held at speed 0 included), and
// their OpenAL source names, oldest first.
int ofSoundGetVoiceCount(const ofSoundPlayer& player);
std::vector<unsigned> ofSoundGetVoiceSources(const ofSoundPlayer& player);

// Closes the audio device, from any thread, and nothing else: for a process
// about to end without its exit path. A wave file output is finished. A
// device that the exit path closes at the same time is closed once.
void ofSoundCloseDeviceNow();
