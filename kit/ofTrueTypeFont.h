#pragma once
#include <string>

// TrueType text. (Placeholder: the font module comes with its own work.)
class ofTrueTypeFont {
 public:
  ofTrueTypeFont();
  ~ofTrueTypeFont();
  ofTrueTypeFont(const ofTrueTypeFont&) = delete;
  ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;

  // Reads "data/" followed by the name.
  bool loadFont(const std::string& fileName, int size, bool antialiased = true,
                bool fullCharacterSet = false, bool makeContours = false);
  bool isLoaded() const { return loaded; }
  float stringWidth(const std::string& text) const;
  // The left end of the baseline at (x, y), in the current colour.
  void drawString(const std::string& text, float x, float y) const;

 private:
  bool loaded = false;
};
