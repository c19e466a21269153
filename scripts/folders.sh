#!/usr/bin/env bash
# Sourced: the build folders. BUILD_DIR is the normal build (build/ by
# default); the sanitizer and fuzz builds go next to it, in BUILD_DIR-asan/
# and BUILD_DIR-fuzz/ (ASAN_DIR and FUZZ_DIR). A relative BUILD_DIR is taken
# from the project folder.
BUILD_DIR=${BUILD_DIR:-build}
BUILD_DIR=${BUILD_DIR%/}
export BUILD_DIR
ASAN_DIR=$BUILD_DIR-asan
FUZZ_DIR=$BUILD_DIR-fuzz
