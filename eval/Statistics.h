#pragma once
// Statistics of points over series: means, spreads and 95 % intervals. With a few dozen
// series at most, the intervals use Student's t quantile rather than the normal 1.96.
#include <optional>
#include <vector>

struct TInterval {
    double Low = 0;
    double High = 0;
    // Whether the whole interval lies on one side of zero.
    bool ExcludesZero() const { return Low > 0 || High < 0; }
};

double Mean(const std::vector<double>& x);
// Sample standard deviation (n - 1 in the denominator); 0 for fewer than two values.
double StandardDeviation(const std::vector<double>& x);

// Two-sided quantile of Student's t distribution: t with P(|T| <= t) = level, for df > 0
// degrees of freedom (not necessarily whole, as Welch's interval needs).
double StudentT(double level, double df);

// 95 % interval of the mean; nothing for fewer than two values.
std::optional<TInterval> MeanInterval(const std::vector<double>& x);

struct TDifference {
    double Value = 0;                 // mean of a minus mean of b
    std::optional<TInterval> Interval; // 95 %; nothing when it cannot be estimated
};

// Difference of the means of two independent samples with Welch's interval (no equal
// variances assumed): for one seat in two runs.
TDifference WelchDifference(const std::vector<double>& a, const std::vector<double>& b);

// Mean of the differences a[i] - b[i] with its 95 % interval: for two seats that played
// the same series. a and b have the same length.
TDifference PairedDifference(const std::vector<double>& a, const std::vector<double>& b);
