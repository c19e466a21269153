/*
 * Each reader queries one source property into a preset default. Gain and pitch start at -1, which
 * OpenAL never holds for them, so a failed query stands out.
 */
#pragma once
// What an OpenAL source (one voice) is doing now.
#include <AL/al.h>

inline ALint stateOf(unsigned source) {
  ALint v = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &v);
  return v;
}

inline float gainOf(unsigned source) {
  float v = -1.0f;
  alGetSourcef(source, AL_GAIN, &v);
  return v;
}

inline float pitchOf(unsigned source) {
  float v = -1.0f;
  alGetSourcef(source, AL_PITCH, &v);
  return v;
}

inline bool loopsOf(unsigned source) {
  ALint v = 0;
  alGetSourcei(source, AL_LOOPING, &v);
  return v == AL_TRUE;
}
