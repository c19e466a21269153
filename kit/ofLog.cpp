/*
 * Writes printf-style log lines to standard error, each with its level's prefix, and drops lines
 * below the level set by ofSetLogLevel, which starts at warnings.
 */
#include "ofLog.h"

#include <cstdarg>
#include <cstdio>

namespace {
ofLogLevel currentLevel = OF_LOG_WARNING;

const char* prefix(ofLogLevel level) {
  switch (level) {
    case OF_LOG_VERBOSE: return "OF_VERBOSE: ";
    case OF_LOG_NOTICE: return "OF_NOTICE: ";
    case OF_LOG_WARNING: return "OF_WARNING: ";
    case OF_LOG_ERROR: return "OF_ERROR: ";
    case OF_LOG_FATAL_ERROR: return "OF_FATAL_ERROR: ";
    case OF_LOG_SILENT: break;
  }
  return "";
}
}  // namespace

void ofSetLogLevel(ofLogLevel level) { currentLevel = level; }
ofLogLevel ofGetLogLevel() { return currentLevel; }

void ofLog(ofLogLevel level, const char* format, ...) {
  // SILENT is never printed itself; as the set level it drops every other level, since it sorts
  // above all of them.
  if (level == OF_LOG_SILENT || level < currentLevel) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  // A message longer than 1023 characters is cut there.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "%s%s\n", prefix(level), line);
  std::fflush(stderr);
}
