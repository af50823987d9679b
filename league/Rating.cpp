/*
 * Keeps the skill ratings: final points become places, places move each entrant's mean and
 * deviation, and two ratings give the chance that one skill is above the other. The update reads
 * only the ratings from before the series, so the order of the entrants in the vectors does not
 * matter.
 */
#include "league/Rating.h"

#include <algorithm>
#include <cmath>

// ratings and place must run in parallel, and the pointers must be valid and distinct. From four
// default ratings without ties, c is about 18.63; the winner has p = 1/4 and omega = 0.75, so its
// mu rises from 25 to about 27.80 and its sigma falls from 8.33 to about 8.26.
void UpdateRatings(std::vector<TRating*> ratings, const std::vector<int>& place, const TRatingModel& model)
{
    const std::size_t n = ratings.size();
    double c2 = 0;
    for (const TRating* r : ratings) c2 += r->Sigma * r->Sigma + model.Beta * model.Beta;
    const double c = std::sqrt(c2);
    std::vector<double> strength(n), below(n); // e^(mu/c); sum of it over q and all placed at or behind q
    std::vector<int> tied(n);                  // A_q: how many share q's place
    for (std::size_t i = 0; i < n; ++i) strength[i] = std::exp(ratings[i]->Mu / c);
    for (std::size_t q = 0; q < n; ++q)
        for (std::size_t s = 0; s < n; ++s) {
            if (place[s] >= place[q]) below[q] += strength[s];
            if (place[s] == place[q]) ++tied[q];
        }
    // Results are gathered apart and written back at the end, since every entrant's step needs the
    // old values of the others.
    std::vector<TRating> updated(n);
    for (std::size_t i = 0; i < n; ++i) {
        double omega = 0, delta = 0;
        for (std::size_t q = 0; q < n; ++q) {
            // Entrants placed behind i say nothing about i here: i was no longer in the running
            // for their place.
            if (place[q] > place[i]) continue;
            const double p = strength[i] / below[q]; // chance that i comes first among q and those behind
            omega += ((q == i ? 1.0 : 0.0) - p) / tied[q];
            delta += p * (1 - p) / tied[q];
        }
        const double var = ratings[i]->Sigma * ratings[i]->Sigma;
        const double gamma = ratings[i]->Sigma / c;
        updated[i].Mu = ratings[i]->Mu + var / c * omega;
        updated[i].Sigma = std::sqrt(var * std::max(1 - gamma * var / c2 * delta, model.Kappa));
    }
    for (std::size_t i = 0; i < n; ++i) *ratings[i] = updated[i];
}

std::vector<int> PlacesFromPoints(const std::vector<long>& points)
{
    std::vector<int> place(points.size(), 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = 0; j < points.size(); ++j)
            if (points[j] > points[i]) ++place[i];
    return place;
}

double ProbabilityAbove(const TRating& a, const TRating& b)
{
    const double s = std::sqrt(a.Sigma * a.Sigma + b.Sigma * b.Sigma);
    // The normal distribution function of the difference of means over its deviation, written with
    // erfc; equal means give 0.5.
    return 0.5 * std::erfc(-(a.Mu - b.Mu) / (s * std::sqrt(2.0)));
}
