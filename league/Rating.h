#pragma once
// A Bayesian skill rating per entrant: the mean mu and deviation sigma of a normal belief
// about its skill, updated after every series from the places of its four entrants
// (Weng and Lin's Bayesian approximation for the Plackett-Luce model, 2011). The model and
// its parameters are explained in docs/league.md.
#include <vector>

struct TRating {
    double Mu = 25.0;
    double Sigma = 25.0 / 3.0;

    // The leaderboard's conservative skill: the entrant is better than this with about
    // 99.9 % belief.
    double Conservative() const { return Mu - 3 * Sigma; }
};

struct TRatingModel {
    double Beta = 25.0 / 6.0; // spread of one series' performance around the skill
    double Kappa = 0.0001;    // the variance never shrinks by more than this factor at once
};

// Updates the ratings of the entrants of one series; place[i] is 1 for the best, equal
// places for ties.
void UpdateRatings(std::vector<TRating*> ratings, const std::vector<int>& place, const TRatingModel& model = {});

// Places from final points, the most points first; equal points share the better place
// (points 10, 7, 7, 3 give places 1, 2, 2, 4).
std::vector<int> PlacesFromPoints(const std::vector<long>& points);

// The probability that a's skill is above b's.
double ProbabilityAbove(const TRating& a, const TRating& b);
