#pragma once

#include <string>

namespace bb::test {

// Whole-file helpers for tests that build or inspect files byte for byte.
std::string readFile(const std::string& path);  // empty when the file cannot be read
void writeFile(const std::string& path, const std::string& bytes);
// True when dir holds a save the store moved aside as unusable (a ".broken-" file).
bool anyBrokenAside(const std::string& dir);

}  // namespace bb::test
