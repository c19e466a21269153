#pragma once
// A playing instrument whose sound can be found afterwards: a bang whose
// balls knock on a wall, and the knock in the captured WAV file.
#include <gtest/gtest.h>

#include "User.h"

namespace e2e {

// A bang whose balls knock on a wall: the sound system is playing.
inline void playKnockingBang(Session& run) {
  const Point wall{605, 200}, body{300, 300};
  ASSERT_TRUE(run.choose("wall", wall));
  ASSERT_TRUE(run.choose("bang", body));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return wallBar(pic, wall) && handleAt(pic, body); }));
  const Picture before = run.last;
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return ringAround(pic, {590, 300}, before); },
                            std::chrono::seconds(40)))
      << "no ball hit the wall";
}

// The audio device was closed before the program ended: the captured mix is
// a whole WAV file, with the knock in it.
inline void expectTheKnockInAWholeWaveFile(const Session& run) {
  EXPECT_EQ(waveHeaderProblem(run.soundPath), "");
  Sound sound;
  ASSERT_TRUE(run.sound(sound)) << "libsndfile cannot read the captured sound";
  EXPECT_GT(sound.samples.size(), 0u);
  EXPECT_GT(sound.peak(), 0.01f) << "the knock is not in the captured sound";
}

}  // namespace e2e
