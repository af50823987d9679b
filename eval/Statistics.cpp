#include "eval/Statistics.h"

#include <cmath>

namespace {

// Continued fraction of the regularised incomplete beta function (modified Lentz).
double BetaFraction(double a, double b, double x)
{
    constexpr double Tiny = 1e-300;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    if (std::fabs(d) < Tiny) d = Tiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= 500; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < Tiny) d = Tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < Tiny) c = Tiny;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 + aa * d;
        if (std::fabs(d) < Tiny) d = Tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < Tiny) c = Tiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < 1e-15) break;
    }
    return h;
}

// I_x(a, b).
double IncompleteBeta(double a, double b, double x)
{
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) +
                                  b * std::log(1.0 - x));
    if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaFraction(a, b, x) / a;
    return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

// P(|T| <= t) for t >= 0.
double TwoSidedProbability(double t, double df) { return 1.0 - IncompleteBeta(df / 2.0, 0.5, df / (df + t * t)); }

} // namespace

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
    // The probability grows with t: bisect on it.
    double low = 0, high = 1;
    while (TwoSidedProbability(high, df) < level) high *= 2;
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double mid = (low + high) / 2;
        (TwoSidedProbability(mid, df) < level ? low : high) = mid;
    }
    return (low + high) / 2;
}

std::optional<TInterval> MeanInterval(const std::vector<double>& x)
{
    if (x.size() < 2) return std::nullopt;
    const double n = static_cast<double>(x.size());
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
    if (se == 0) {
        d.Interval = TInterval{d.Value, d.Value};
        return d;
    }
    // Welch-Satterthwaite degrees of freedom.
    const double df = (va + vb) * (va + vb) /
                      (va * va / static_cast<double>(a.size() - 1) + vb * vb / static_cast<double>(b.size() - 1));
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
