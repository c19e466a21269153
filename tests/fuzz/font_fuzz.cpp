// libFuzzer target: the input is a font file, loaded through
// ofTrueTypeFont::loadFont from data/ of a scratch folder (the file read,
// FreeType's face, every glyph measured and then rendered, the atlas
// packed), then measured and drawn (without a GL context, so nothing reaches
// GL).
//
// The last byte of the input also picks the load's settings, so that the
// fuzzer varies them with the file: bit 0 monochrome, bit 1 the full
// character set, bits 2..7 the size (0 = the menus' 12 points, else 1..63).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ScratchInput.h"
#include "ofTrueTypeFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const unsigned settings = size > 0 ? data[size - 1] : 0;
  const bool antialiased = (settings & 1) == 0;
  const bool fullCharacterSet = (settings & 2) != 0;
  const int points = (settings >> 2) == 0 ? 12 : static_cast<int>(settings >> 2);

  loadFromScratch("fuzz.ttf", data, size, [&](const char* name) {
    ofTrueTypeFont font;
    if (font.loadFont(name, points, antialiased, fullCharacterSet)) {
      font.stringWidth("CLEAR EXIT bang wall string\n\xe9\xff");
      font.drawString("CLEAR", 10, 10);
    }
  });
  return 0;
}
