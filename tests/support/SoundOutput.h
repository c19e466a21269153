#pragma once
// Sound output of a test process. No machine that runs the tests has audio
// hardware, so the sound system runs on OpenAL Soft's loopback device: nothing
// reaches a device, and every voice stays exactly as a test left it until the
// test mixes the output with ofSoundRender. For the tests that open a real
// device, the null backend is the only driver: it always opens ("No Output")
// and plays into nothing. OpenAL Soft reads ALSOFT_DRIVERS once, at its first
// use in the process, so this must come before any sound is loaded.
void useTestSoundOutput();
