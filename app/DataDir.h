#pragma once
// Where stored settings live when --data-dir is not given.
#include <string>

namespace marchline {

/// $XDG_DATA_HOME/marchline when XDG_DATA_HOME is an absolute path, else
/// $HOME/.local/share/marchline, else ./marchline-data.
std::string DefaultDataDir();

}  // namespace marchline
