#include "ofTrueTypeFont.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "ofGLContext.h"
#include "ofLog.h"
#include "ofRegularFile.h"

namespace {
constexpr int kDpi = 96;
// No glyph of a sane font at menu sizes comes near this; a bigger one means a
// broken or hostile file, and is refused before it is rendered.
constexpr int kMaxGlyphSide = 1024;
// The atlas is at least this wide, and wider (to a power of two) when a glyph
// needs it; it grows towards a square, and never past the largest side that
// GL implementations commonly take. Its memory stays at 16 MB at most.
constexpr int kAtlasWidth = 512;
constexpr int kMaxAtlasSide = 4096;
constexpr int kPadding = 1;
// The largest font file read. The largest fonts in use (collections of
// Chinese, Japanese and Korean glyphs) are some 20 to 30 MB; more is a broken
// or hostile file.
constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;

struct Library {
  FT_Library lib = nullptr;
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
};

struct Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> coverage;
};

// The pixels that the rasterizer gives an outline from `lo` to `hi` (26.6
// fixed point) along one axis: every pixel it touches when anti-aliased; in
// monochrome the pixels whose centres it covers, and one at least.
long long pixelSpan(FT_Pos lo, FT_Pos hi, bool mono) {
  if (!mono) return ((static_cast<long long>(hi) + 63) >> 6) - (static_cast<long long>(lo) >> 6);
  const long long first = (static_cast<long long>(lo) + 31) >> 6;
  const long long end = (static_cast<long long>(hi) + 32) >> 6;
  return std::max(end - first, 1LL);
}

// The rendered glyph as one coverage byte per pixel, rows from the top.
bool copyBitmap(const FT_Bitmap& src, Bitmap& out) {
  out.width = static_cast<int>(src.width);
  out.height = static_cast<int>(src.rows);
  if (out.width > kMaxGlyphSide || out.height > kMaxGlyphSide) return false;
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  if (out.width == 0 || out.height == 0) return true;
  if (!src.buffer) return false;
  const bool mono = src.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && src.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  const int levels = src.num_grays > 1 ? src.num_grays - 1 : 255;
  const int pitch = std::abs(src.pitch);
  for (int row = 0; row < out.height; row++) {
    // A negative pitch stores the bottom row first.
    const int stored = src.pitch >= 0 ? row : out.height - 1 - row;
    const unsigned char* line = src.buffer + static_cast<size_t>(stored) * pitch;
    unsigned char* dst = &out.coverage[static_cast<size_t>(row) * out.width];
    if (mono) {
      for (int col = 0; col < out.width; col++) dst[col] = (line[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
    } else if (levels == 255) {
      std::copy_n(line, out.width, dst);
    } else {
      for (int col = 0; col < out.width; col++) dst[col] = static_cast<unsigned char>(line[col] * 255 / levels);
    }
  }
  return true;
}

int roundPixel(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

int powerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// FreeType's own text for its error codes, from its error list.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
  { 0, nullptr }          \
  }                       \
  ;
const struct {
  int code;
  const char* text;
} kFreeTypeErrors[] =
#include FT_ERRORS_H

std::string freeTypeError(FT_Error error) {
  for (const auto& e : kFreeTypeErrors) {
    if (e.text && e.code == FT_ERROR_BASE(error)) return e.text;
  }
  return "FreeType error " + std::to_string(error);
}

bool loadFailed(const std::string& path, const std::string& why) {
  ofLog(OF_LOG_ERROR, "ofTrueTypeFont: Could not load font %s: %s", path.c_str(), why.c_str());
  return false;
}
}  // namespace

ofTrueTypeFont::ofTrueTypeFont() {}

ofTrueTypeFont::~ofTrueTypeFont() { unload(); }

void ofTrueTypeFont::unload() {
  // A texture can only be freed in a live context; without one it went with
  // its context.
  if (texture != 0 && ofHasGLContext()) {
    GLuint name = texture;
    glDeleteTextures(1, &name);
  }
  texture = 0;
  uploadFailed = false;
  loaded = false;
  lineHeight = 0;
  glyphs.clear();
  atlas.clear();
  atlas.shrink_to_fit();
  atlasWidth = 0;
  atlasHeight = 0;
}

bool ofTrueTypeFont::loadFont(const std::string& fileName, int size, bool antialiased,
                              bool fullCharacterSet, bool /*makeContours*/) {
  unload();
  const std::string path = "data/" + fileName;
  if (size <= 0) return loadFailed(path, "a size of " + std::to_string(size) + " points is too small");

  // FreeType reads the bytes from memory: it never opens the path itself.
  // Declared before the face, which reads them until it is done.
  std::vector<unsigned char> bytes;
  std::string whyNot;
  if (!ofReadRegularFile(path, kMaxFontBytes, bytes, whyNot)) return loadFailed(path, whyNot);
  if (bytes.empty()) return loadFailed(path, "the file is empty");

  Library library;
  FT_Error error = FT_Init_FreeType(&library.lib);
  if (error != 0) return loadFailed(path, "FreeType could not start (" + freeTypeError(error) + ")");
  Face face;
  error = FT_New_Memory_Face(library.lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face.face);
  if (error != 0) return loadFailed(path, "not a font FreeType can read (" + freeTypeError(error) + ")");
  error = FT_Set_Char_Size(face.face, size << 6, size << 6, kDpi, kDpi);
  if (error != 0) {
    return loadFailed(path, "the font has no glyphs at " + std::to_string(size) + " points (" +
                                freeTypeError(error) + ")");
  }

  // FT_LOAD_RENDER would render a glyph of any size: each is loaded and
  // measured first, and rendered for the same target afterwards.
  const FT_Int32 flags = antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  const FT_Render_Mode mode = antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  std::vector<Glyph> table(256);
  std::vector<Bitmap> bitmaps(256);
  const std::string atlasTooSmall = "the glyphs at " + std::to_string(size) + " points do not fit in a " +
                                    std::to_string(kMaxAtlasSide) + "x" + std::to_string(kMaxAtlasSide) +
                                    " atlas";
  // Adds a glyph's area with its border to `area`; false once the glyphs
  // cover more than the largest atlas holds.
  auto fitsAtlas = [](long long& area, long long width, long long height) {
    if (width > 0 && height > 0) area += (width + kPadding) * (height + kPadding);
    return area <= static_cast<long long>(kMaxAtlasSide) * kMaxAtlasSide;
  };
  auto broken = [](int c, FT_Error glyphError) {
    return "glyph " + std::to_string(c) + " is broken (" + freeTypeError(glyphError) + ")";
  };
  // The glyphs with their borders cover this much of the atlas at least.
  long long area = 0;
  // Empty when the glyph of character c has a size the atlas takes, else
  // why not. The size comes from the glyph's outline, rounded to pixels as
  // the rasterizer rounds it, or from the bitmap that the glyph already is.
  auto measureChar = [&](int c) -> std::string {
    const FT_Error glyphError = FT_Load_Char(face.face, static_cast<FT_ULong>(c), flags);
    if (glyphError != 0) return broken(c, glyphError);
    const FT_GlyphSlot slot = face.face->glyph;
    long long width = slot->bitmap.width, height = slot->bitmap.rows;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      width = pixelSpan(box.xMin, box.xMax, !antialiased);
      height = pixelSpan(box.yMin, box.yMax, !antialiased);
    }
    if (width > kMaxGlyphSide || height > kMaxGlyphSide) {
      return "glyph " + std::to_string(c) + " is too large (" + std::to_string(width) + "x" +
             std::to_string(height) + " pixels, more than " + std::to_string(kMaxGlyphSide) + " on a side)";
    }
    if (!fitsAtlas(area, width, height)) return atlasTooSmall;
    return "";
  };
  // Empty when the glyph of character c was built, else why not. The
  // rendered size is checked again.
  long long renderedArea = 0;
  auto renderChar = [&](int c) -> std::string {
    FT_Error glyphError = FT_Load_Char(face.face, static_cast<FT_ULong>(c), flags);
    if (glyphError == 0) glyphError = FT_Render_Glyph(face.face->glyph, mode);
    if (glyphError != 0) return broken(c, glyphError);
    const FT_GlyphSlot slot = face.face->glyph;
    if (!copyBitmap(slot->bitmap, bitmaps[c])) return "glyph " + std::to_string(c) + " is too large or unreadable";
    Glyph& g = table[c];
    g.present = true;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = bitmaps[c].width;
    g.height = bitmaps[c].height;
    if (!fitsAtlas(renderedArea, g.width, g.height)) return atlasTooSmall;
    return "";
  };
  const int lastChar = fullCharacterSet ? 255 : 126;
  auto eachChar = [&](const auto& step) -> std::string {
    for (int c = 32; c <= lastChar; c++) {
      if (c >= 127 && c < 160) continue;
      std::string why = step(c);
      if (!why.empty()) return why;
    }
    return "";
  };
  // Every glyph measured, so that a font the atlas cannot take is refused
  // before any glyph is rendered; then every glyph rendered.
  std::string why = eachChar(measureChar);
  if (why.empty()) why = eachChar(renderChar);
  if (!why.empty()) return loadFailed(path, why);

  // Shelf packing into an atlas `width` wide, row by row, each glyph with a
  // clear border; gives the atlas height, a power of two.
  auto pack = [&](int width) {
    int penX = kPadding, penY = kPadding, shelf = 0;
    for (Glyph& g : table) {
      if (!g.present || g.width == 0 || g.height == 0) continue;
      if (penX + g.width + kPadding > width) {
        penX = kPadding;
        penY += shelf + kPadding;
        shelf = 0;
      }
      g.atlasX = penX;
      g.atlasY = penY;
      penX += g.width + kPadding;
      shelf = std::max(shelf, g.height);
    }
    return powerOfTwoAtLeast(penY + shelf + kPadding);
  };
  int widest = 0;
  for (const Glyph& g : table) widest = std::max(widest, g.width);
  int width = std::max(kAtlasWidth, powerOfTwoAtLeast(widest + 2 * kPadding));
  int height = pack(width);
  while (height > width && width < kMaxAtlasSide) {
    width *= 2;
    height = pack(width);
  }
  if (height > kMaxAtlasSide) return loadFailed(path, atlasTooSmall);
  atlasWidth = width;
  atlasHeight = height;
  atlas.assign(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
  for (int c = 0; c < 256; c++) {
    const Glyph& g = table[c];
    if (!g.present || g.width == 0 || g.height == 0) continue;
    if (g.atlasX < kPadding || g.atlasX + g.width + kPadding > atlasWidth || g.atlasY < kPadding ||
        g.atlasY + g.height + kPadding > atlasHeight) {
      unload();
      return loadFailed(path, "glyph " + std::to_string(c) + " does not fit in the atlas");
    }
    for (int row = 0; row < g.height; row++) {
      std::copy_n(&bitmaps[c].coverage[static_cast<size_t>(row) * g.width], g.width,
                  &atlas[static_cast<size_t>(g.atlasY + row) * atlasWidth + g.atlasX]);
    }
  }

  glyphs = std::move(table);
  lineHeight = face.face->size->metrics.height / 64.0f;
  loaded = true;
  return true;
}

float ofTrueTypeFont::stringWidth(const std::string& text) const {
  if (!loaded) return 0;
  int widest = 0, line = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    if (glyphs[c].present) line += glyphs[c].advance;
  }
  return static_cast<float>(std::max(widest, line));
}

bool ofTrueTypeFont::uploadAtlas() const {
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  if (atlasWidth > maxSide || atlasHeight > maxSide) {
    ofLog(OF_LOG_ERROR, "ofTrueTypeFont: glyph atlas %dx%d exceeds the GL texture limit %d", atlasWidth,
          atlasHeight, maxSide);
    return false;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return false;
  glPushAttrib(GL_TEXTURE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlasWidth, atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               atlas.data());
  glPopClientAttrib();
  glPopAttrib();
  texture = name;
  return true;
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) const {
  if (!loaded) {
    ofLog(OF_LOG_ERROR, "ofTrueTypeFont::drawString: font not loaded, \"%s\" not drawn", text.c_str());
    return;
  }
  if (!ofHasGLContext()) return;
  if (texture == 0) {
    if (uploadFailed) return;
    if (!uploadAtlas()) {
      uploadFailed = true;
      return;
    }
  }

  // Whole pixels, so that texels land on pixels one to one.
  const int startX = roundPixel(x);
  int penX = startX;
  int baseY = roundPixel(y);
  const float du = 1.0f / atlasWidth, dv = 1.0f / atlasHeight;

  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBegin(GL_QUADS);
  for (unsigned char c : text) {
    if (c == '\n') {
      penX = startX;
      baseY += roundPixel(lineHeight);
      continue;
    }
    const Glyph& g = glyphs[c];
    if (!g.present) continue;
    if (g.width > 0 && g.height > 0) {
      const float x0 = static_cast<float>(penX + g.left), y0 = static_cast<float>(baseY - g.top);
      const float x1 = x0 + g.width, y1 = y0 + g.height;
      const float u0 = g.atlasX * du, v0 = g.atlasY * dv;
      const float u1 = (g.atlasX + g.width) * du, v1 = (g.atlasY + g.height) * dv;
      glTexCoord2f(u0, v0);
      glVertex2f(x0, y0);
      glTexCoord2f(u1, v0);
      glVertex2f(x1, y0);
      glTexCoord2f(u1, v1);
      glVertex2f(x1, y1);
      glTexCoord2f(u0, v1);
      glVertex2f(x0, y1);
    }
    penX += g.advance;
  }
  glEnd();
  glPopAttrib();
}
