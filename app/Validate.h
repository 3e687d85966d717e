#pragma once
// `marchline validate F`: loads a scene or prefab without running it and reports what does
// not load and every reference left empty (a set-up fault), one line each on stderr.
#include <string>

namespace marchline {

/// Returns 0 when the file is clean, 2 otherwise.
int ValidateFile(const std::string& path);

}  // namespace marchline
