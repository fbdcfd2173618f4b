#pragma once

#include <cstdint>
#include <string>

struct sAdPrizeInfo;

// The money prizes of a visited world (likes and steals): the amount a count is worth at the player's best
// income, paying it, and the prize card that shows it.
class VisitPrize {
public:
    // count × the best money per second, as a float, times the factor, truncated.
    static int64_t ScaledMoney(int64_t count, float factor);
    // Both money totals of the record grow by the money; the record is stored and the card shown.
    static void PayMoney(int64_t money, const std::string& icon);
    // The prize card (window type 10) with money and its icon.
    static void ShowMoneyCard(int64_t money, const std::string& icon);
    // The video-double window (type 11) offering the prize plainly or doubled.
    static void OfferDoubled(const sAdPrizeInfo& prize);
};
