#pragma once
#include <string>
#include <vector>

// Reads the regular file at `path` whole into `bytes`. Anything else put in
// its place (a folder, named pipe, device or socket) is refused without
// being waited on or read: the file is opened without blocking and the open
// file itself is checked, so nothing can be swapped in between check and
// read. On failure `bytes` is empty and `whyNot` says why, in words a user
// can act on ("not found", "not a regular file (a named pipe)", ...).
bool ofReadRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& whyNot);
