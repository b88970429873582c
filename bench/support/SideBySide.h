#pragma once

#include <map>
#include <string>
#include <vector>

// Medians of interleaved rounds and their ratios, as the side-by-side benchmarks print them.

double median(std::vector<double> values);
// "name  a s / b s = r x", with "(bound Nx) ok" or "OVER" when `bound` is above 0; nothing when
// `base` has no median.
void printRatio(
    const std::map<std::string, double> &medians, const char *name, const char *over, const char *base, double bound);
