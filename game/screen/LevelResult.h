#pragma once
// A day's result: the money earned, tipped and lost, its net, and the two tests the
// win rule is made of (a goal reached, a stored result beaten).

namespace Brio {

struct LevelResult
{
    float earned = 0.0f;
    float tips = 0.0f;
    float lost = 0.0f;
    float closingLosses = 0.0f;
    float net = 0.0f;
    float reserved = 0.0f;
    float income = 0.0f;
    float total = 0.0f;
    float toTown = 0.0f;
    int lostCustomers = 0;
    bool computed = false;

    // A day that lost as much as it made nets 0, never a negative amount.
    void Compute(float earnedMoney, float tipsMoney, float lostMoney, float closingLoss)
    {
        reserved = income = total = toTown = 0.0f;
        lostCustomers = 0;
        earned = earnedMoney;
        tips = tipsMoney;
        lost = lostMoney;
        closingLosses = closingLoss;
        const float in = earned + tips;
        const float out = lost + closingLosses;
        net = out < in ? in - out : 0.0f;
        computed = true;
        if (net != 0.0f)
            total = net;
    }
    // A day with no net money never reaches a goal, not even a goal of 0.
    bool ReachesGoal(float goal) const { return computed && net != 0.0f && goal <= net; }
    bool Beats(const LevelResult& other) const { return other.net < net; }
};

// The win rule: a replay must beat its stored result, any other day reach its goal.
inline bool IsDayWon(const LevelResult& result, bool replayMode, const LevelResult& reference, float goal)
{
    return replayMode ? result.Beats(reference) : result.ReachesGoal(goal);
}

} // namespace Brio
