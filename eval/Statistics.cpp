/*
 * Computes means, spreads and 95 % intervals over plain vectors of values. The interval functions
 * build on Mean, StandardDeviation and StudentT; the paired comparison reduces two samples to one
 * of differences and reuses MeanInterval. Samples too small for an estimate give 0 or no interval
 * instead of a division by zero.
 */
#include "eval/Statistics.h"

#include <cmath>

#include <boost/math/distributions/students_t.hpp>

double Mean(const std::vector<double>& x)
{
    if (x.empty()) return 0;
    double sum = 0;
    for (double v : x) sum += v;
    return sum / static_cast<double>(x.size());
}

double StandardDeviation(const std::vector<double>& x)
{
    if (x.size() < 2) return 0;
    const double m = Mean(x);
    double sum = 0;
    for (double v : x) sum += (v - m) * (v - m);
    return std::sqrt(sum / static_cast<double>(x.size() - 1));
}

double StudentT(double level, double df)
{
    const boost::math::students_t t(df);
    // Both tails share what is left of the level: for 0.95 each holds 0.025, so this is the 97.5 %
    // point.
    return boost::math::quantile(boost::math::complement(t, (1.0 - level) / 2.0));
}

std::optional<TInterval> MeanInterval(const std::vector<double>& x)
{
    if (x.size() < 2) return std::nullopt;
    const double n = static_cast<double>(x.size());
    // For {1, 3} the mean is 2, the deviation 1.414 and the standard error 1; t with 1 degree of
    // freedom is about 12.71, giving roughly -10.71 to 14.71.
    const double half = StudentT(0.95, n - 1) * StandardDeviation(x) / std::sqrt(n);
    const double m = Mean(x);
    return TInterval{m - half, m + half};
}

TDifference WelchDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    TDifference d{Mean(a) - Mean(b), std::nullopt};
    if (a.size() < 2 || b.size() < 2) return d;
    const double va = StandardDeviation(a) * StandardDeviation(a) / static_cast<double>(a.size());
    const double vb = StandardDeviation(b) * StandardDeviation(b) / static_cast<double>(b.size());
    const double se = std::sqrt(va + vb);
    // With no spread in either sample the degrees of freedom below would be 0/0, so the interval
    // shrinks to the difference itself.
    if (se == 0) {
        d.Interval = TInterval{d.Value, d.Value};
        return d;
    }
    // Welch-Satterthwaite degrees of freedom.
    const double df = (va + vb) * (va + vb) /
                      (va * va / static_cast<double>(a.size() - 1) + vb * vb / static_cast<double>(b.size() - 1));
    // df need not be whole; two samples of n values with equal variances give 2(n - 1).
    const double half = StudentT(0.95, df) * se;
    d.Interval = TInterval{d.Value - half, d.Value + half};
    return d;
}

TDifference PairedDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> diff;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) diff.push_back(a[i] - b[i]);
    TDifference d{Mean(diff), MeanInterval(diff)};
    return d;
}
