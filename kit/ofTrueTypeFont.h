#pragma once
#include <string>
#include <vector>

// TrueType text on FreeType. Loading renders the glyphs into one coverage
// atlas in memory; the atlas becomes a GL texture at the first drawString
// with a GL context, so a font loaded without one (the headless window) still
// measures text and simply draws nothing.
class ofTrueTypeFont {
 public:
  ofTrueTypeFont();
  ~ofTrueTypeFont();
  ofTrueTypeFont(const ofTrueTypeFont&) = delete;
  ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;

  // Reads "data/" followed by the name, at `size` points (96 dots per inch).
  // The basic character set is printable ASCII; the full one adds the
  // Latin-1 characters 160..255, each byte of the text taken as one. Contours
  // are not kept (nothing reads them). Only a regular file is read: a pipe,
  // device or folder in its place is never waited on. A file that cannot be
  // used leaves the font not loaded, with one error line that says why.
  bool loadFont(const std::string& fileName, int size, bool antialiased = true,
                bool fullCharacterSet = false, bool makeContours = false);
  bool isLoaded() const { return loaded; }
  // The pen's travel across the text in pixels (the widest line when it has
  // several): the horizontal extent that drawString gives it. 0 for a font
  // that is not loaded.
  float stringWidth(const std::string& text) const;
  // Baseline to baseline, in pixels; 0 when not loaded.
  float getLineHeight() const { return lineHeight; }
  // The left end of the baseline at (x, y), y downwards, in the current
  // colour, alpha-blended. A font that is not loaded draws nothing and logs an
  // error; without a GL context nothing is drawn.
  void drawString(const std::string& text, float x, float y) const;

 private:
  struct Glyph {
    bool present = false;
    int advance = 0;            // pixels
    int left = 0, top = 0;      // bitmap offset from the pen, y up
    int width = 0, height = 0;  // bitmap size
    int atlasX = 0, atlasY = 0;
  };

  void unload();
  bool uploadAtlas() const;

  bool loaded = false;
  float lineHeight = 0;
  std::vector<Glyph> glyphs;  // by byte value
  int atlasWidth = 0;
  int atlasHeight = 0;
  std::vector<unsigned char> atlas;  // coverage, one byte a pixel
  mutable unsigned texture = 0;  // GL name, 0 until uploaded
  mutable bool uploadFailed = false;
};
