#pragma once
// The instrument scenes that the benchmarks measure, laid out from a fixed
// seed so that every run sees the same table.
class testApp;

struct SceneShape {
  const char* name;
  int bangs;
  int minPeriod;  // frames, multiples of 25
  int maxPeriod;
  int walls;
  int strings;
};

// 10 bangs at periods 50 to 150, 20 walls, 10 strings.
extern const SceneShape kTypicalScene;
// 50 bangs at period 25 (about 950 balls once they are all out), 100 walls,
// 100 strings.
extern const SceneShape kStressScene;

// Adds the scene's bangs, walls and strings to the app's instrument and
// places their handles inside the table, bangs aimed across it.
void buildScene(testApp* app, const SceneShape& shape, unsigned seed = 1);

// Frames until every bang has its full count of balls (a ball lives 480
// frames): what the benchmarks wait before they measure.
constexpr int kWarmUpFrames = 520;

// Balls on the table now.
int countBalls(testApp* app);
