#pragma once
// Sound output of a test process. No machine that runs the tests has audio
// hardware, so the sound system runs on OpenAL Soft's loopback device: nothing
// reaches a device, and every voice stays exactly as a test left it until the
// test mixes the output with ofSoundRender. For the tests that open a real
// device, the null backend is the only driver: it always opens ("No Output")
// and plays into nothing. OpenAL Soft reads ALSOFT_DRIVERS once, at its first
// use in the process, so this must come before any sound is loaded.
void useTestSoundOutput();

// The rendered output's sample rate, and the samples of one frame at the
// program's 60 frames a second.
constexpr int kTestSampleRate = 44100;
constexpr int kFrameSamples = kTestSampleRate / 60;

// Mixes one frame's worth of the rendered output, so that voices advance
// with the frames as they would in real time.
void mixOneFrameOfSound();
