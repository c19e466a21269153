#pragma once
// Pictures as the tests read them: 8-bit RGB, rows from the top, whether read
// back from the GL window or taken from the X screen.
#include <string>

// Darkness 0 (white) to 255 (black) of one RGB pixel: 255 minus the mean
// channel.
int darkness(const unsigned char* rgb);
// Writes an RGB picture as a PNG file, for looking at a failing picture.
bool savePng(const std::string& path, int width, int height, const unsigned char* rgb);
