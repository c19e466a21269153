#pragma once

// Turns (x, y) about (cx, cy) by `angle` radians; a positive angle turns from
// +x towards +y, clockwise on the screen. Polar form with float roundings at
// each step; a point at the centre stays where it is.
void bRotateAround(float cx, float cy, float& x, float& y, float angle);
