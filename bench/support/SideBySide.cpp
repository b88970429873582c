#include "bench/support/SideBySide.h"

#include <algorithm>
#include <cstdio>

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void printRatio(
    const std::map<std::string, double> &medians, const char *name, const char *over, const char *base, double bound)
{
    const auto of = [&](const char *key) {
        const auto found = medians.find(key);
        return found == medians.end() ? 0.0 : found->second;
    };
    const double a = of(over);
    const double b = of(base);
    if (b <= 0)
        return;
    std::printf("%-34s %8.2f s / %8.2f s = %5.2fx", name, a, b, a / b);
    if (bound > 0)
        std::printf(" (bound %.0fx) %s", bound, a / b <= bound ? "ok" : "OVER");
    std::printf("\n");
}
