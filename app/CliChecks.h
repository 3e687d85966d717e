#pragma once
// CliChecks: the command line's checks of option values, each refusing with one short line
// (CLI11's own number checks print ranges of 300 digits and let "nan" through).
#include <CLI/CLI.hpp>

namespace marchline::cli {

/// A whole number of at least `least` (frames, zones).
CLI::Validator WholeNumber(long long least);
/// A finite number of seconds in [least, most] (most = 0: no upper bound).
CLI::Validator Seconds(double least, double most = 0);
/// A seed: a whole number from 0 to 2^64 - 1, without a sign.
CLI::Validator Seed();
/// A folder name that is not empty (an empty --data-dir would silently mean the default).
CLI::Validator Folder();

}  // namespace marchline::cli
