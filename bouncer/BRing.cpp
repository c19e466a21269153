#include "BRing.h"

BRing::BRing(float px, float py, float i)
    : x(px), y(py), radius(0), age(0), duration(1.0f), maxRadius(100.0f), alive(true), intensity(i) {}
BRing::~BRing() {}
void BRing::update() {}
float BRing::getLife() { return 0; }
void BRing::draw() {}
