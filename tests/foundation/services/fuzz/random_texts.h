#pragma once

#include <random>
#include <string>
#include <vector>

// Texts made of random pieces, the same ones in every run (fixed seed), so
// that a failure can be replayed.
class TRandomTexts {
 public:
  explicit TRandomTexts(std::vector<std::string> pieces, unsigned seed = 20261213)
      : pieces_(std::move(pieces)), engine_(seed) {}

  // A text of 0 to MaxPieces pieces.
  std::string Next(int maxPieces = 12) {
    std::uniform_int_distribution<int> count(0, maxPieces);
    std::uniform_int_distribution<size_t> pick(0, pieces_.size() - 1);
    std::string text;
    for (int i = count(engine_); i > 0; --i) text += pieces_[pick(engine_)];
    return text;
  }

 private:
  std::vector<std::string> pieces_;
  std::mt19937 engine_;
};

// How many random texts each parser gets.
inline constexpr int FuzzRounds = 20000;
