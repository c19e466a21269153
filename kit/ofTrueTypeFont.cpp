#include "ofTrueTypeFont.h"

#include "ofLog.h"

ofTrueTypeFont::ofTrueTypeFont() {}
ofTrueTypeFont::~ofTrueTypeFont() {}

bool ofTrueTypeFont::loadFont(const std::string&, int, bool, bool, bool) {
  loaded = false;
  return false;
}

float ofTrueTypeFont::stringWidth(const std::string&) const { return 0; }

void ofTrueTypeFont::drawString(const std::string&, float, float) const {
  ofLog(OF_LOG_ERROR, "drawString: font not loaded");
}
