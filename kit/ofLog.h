#pragma once
// Console log. Lines at or above the current level go to standard error,
// each with its level's prefix ("OF_WARNING: ", "OF_ERROR: ", ...).

enum ofLogLevel {
  OF_LOG_VERBOSE,
  OF_LOG_NOTICE,
  OF_LOG_WARNING,
  OF_LOG_ERROR,
  OF_LOG_FATAL_ERROR,
  OF_LOG_SILENT
};

// printf-style message; the default level prints warnings and above.
void ofLog(ofLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();
