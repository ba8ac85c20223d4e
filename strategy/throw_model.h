// The exact odds of every throw the table can make: for each number of dice, whether the throw is
// plain random or drawn through the face layouts, and whether it deals the joker, the chance of
// every multiset of faces. They come from running the table's own face layouts through every
// sequence of draws (draw_sequences.h), so they follow the layouts wherever they change.
//
// With them, what a throw offers a player: the ways to keep scoring dice from it, each worth its
// points and using up its dice, as the table's own row scoring counts them.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "table/scoring_rules.h"

namespace strategy {

// What a throw is played with: the dice thrown, the layouts or plain random, the joker on die 6.
struct ThrowKind {
    int dice = 6;
    bool plainRandom = false;
    bool joker = false;  // only seen with six dice
    auto operator<=>(const ThrowKind&) const = default;
};

// The chance of each multiset of faces ([f - 1], f = 7 the joker) of one kind of throw.
std::map<FaceCounts, double> faceOdds(const ThrowKind& kind);

// One way to keep dice from a throw: how many of each face, the points they score kept together as
// one board row, and how many dice that takes.
struct Keep {
    FaceCounts kept{};
    int points = 0;
    int dice = 0;
};
// Every keep the table lets a player throw again or bank with: at least one die, and every kept die
// scores. `counts` holds faces 1-6 only (a joker takes its face first). Three pairs and the straight
// count only with six dice thrown, the first row of a turn.
std::vector<Keep> legalKeeps(const FaceCounts& counts);

// A throw as the solver sees it: the chance that nothing scores, and the other outcomes grouped by
// what they offer (distinct points and dice, in points of 50).
struct Choice {
    int units = 0;  // points / 50
    int dice = 0;
    auto operator<=>(const Choice&) const = default;
};
struct OfferGroup {
    double chance = 0;
    std::vector<Choice> choices;
};
struct ThrowOffers {
    double farkle = 0;
    std::vector<OfferGroup> groups;
};

// The offers of each kind of throw, computed once.
class ThrowModel {
  public:
    ThrowModel();
    const ThrowOffers& offers(const ThrowKind& kind) const;
    // The most points (in 50s) any keep of any throw scores.
    int mostUnits() const { return mostUnits_; }

  private:
    std::map<ThrowKind, ThrowOffers> offers_;
    int mostUnits_ = 0;
};

// The choices a joker throw gives: the joker takes whichever face serves best, so the union over
// its faces; for any other throw its own keeps.
std::vector<Choice> choicesOf(const FaceCounts& counts);

}  // namespace strategy
