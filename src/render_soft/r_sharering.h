// Work shares of a worker pool: a run of job indices cut into one share per
// worker, the shares linked in a ring. Each worker takes its own share from
// the bottom, then walks the ring taking the top half of any share with
// enough left. A share's bounds live in one 64-bit word, so every claim is a
// single compare-and-exchange and each index goes to exactly one thread.
#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

// Where share i of `count` indices on `shares` shares begins: i x (count /
// shares rounded to single precision), rounded to the nearest integer, a tie
// to the even one (the product is exact in double precision).
inline int32_t R_ShareStart(int32_t i, int32_t count, int32_t shares) {
  if (i <= 0) return 0;
  if (i >= shares) return count;
  const float step = static_cast<float>(count) / static_cast<float>(shares);
  const double at = static_cast<double>(i) * static_cast<double>(step);
  const double below = std::floor(at);
  const double rest = at - below;
  const bool up = rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0);
  return static_cast<int32_t>(below) + (up ? 1 : 0);
}

// What a thief does with a share whose first and last it read.
enum class TStealStep : uint8_t {
  Take,  // the top half, half being (last - first) div 2 of 3 or more
  Pass,  // half 1 or 2: too little to split, go on to the next share
  End,   // half 0 or below: nearly done everywhere, the walk ends
};

inline int32_t R_StealHalf(int32_t first, int32_t last) { return (last - first) / 2; }

inline TStealStep R_StealStep(int32_t first, int32_t last) {
  const int32_t half = R_StealHalf(first, last);
  if (half >= 3) return TStealStep::Take;
  return half >= 1 ? TStealStep::Pass : TStealStep::End;
}

struct alignas(64) TWorkShare {
  std::atomic<uint64_t> bounds{Pack(0, -1)};  // first in the low half, last in the high
  TWorkShare* next = nullptr;

  static constexpr uint64_t Pack(int32_t first, int32_t last) {
    return static_cast<uint64_t>(static_cast<uint32_t>(first)) |
           static_cast<uint64_t>(static_cast<uint32_t>(last)) << 32;
  }
  static constexpr int32_t First(uint64_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word)); }
  static constexpr int32_t Last(uint64_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word >> 32)); }

  int32_t first() const { return First(bounds.load(std::memory_order_acquire)); }
  int32_t last() const { return Last(bounds.load(std::memory_order_acquire)); }
  bool empty() const { return first() > last(); }

  // The owner's claim: the index at first, or -1 when the share is done.
  int32_t ClaimNext() {
    uint64_t word = bounds.load(std::memory_order_acquire);
    for (;;) {
      const int32_t f = First(word), l = Last(word);
      if (f > l) return -1;
      if (bounds.compare_exchange_weak(word, Pack(f + 1, l), std::memory_order_acq_rel, std::memory_order_acquire))
        return f;
    }
  }

  // A thief's claim of the top half: the step taken, and for Take the range
  // [from, to]. A claim that finds the share changed decides again on the
  // share as it now stands, or with `passonfailure` goes on to the next share.
  TStealStep Steal(int32_t& from, int32_t& to, bool passonfailure) {
    uint64_t word = bounds.load(std::memory_order_acquire);
    for (;;) {
      const int32_t f = First(word), l = Last(word);
      const TStealStep step = R_StealStep(f, l);
      if (step != TStealStep::Take) return step;
      const int32_t half = R_StealHalf(f, l);
      if (bounds.compare_exchange_weak(word, Pack(f, l - half), std::memory_order_acq_rel, std::memory_order_acquire)) {
        from = l - half + 1;
        to = l;
        return TStealStep::Take;
      }
      if (passonfailure) return TStealStep::Pass;
    }
  }
};
static_assert(std::atomic<uint64_t>::is_always_lock_free);

template <int32_t MAXSHARES>
class TShareRing {
 public:
  // Cuts indices 0..count-1 into `shares` shares linked in index order, the
  // last leading back to share 0.
  void Split(int32_t count, int32_t shares) {
    numshares_ = shares;
    for (int32_t i = 0; i < shares; i++) {
      const int32_t first = R_ShareStart(i, count, shares);
      const int32_t last = R_ShareStart(i + 1, count, shares) - 1;
      shares_[i].bounds.store(TWorkShare::Pack(first, last), std::memory_order_relaxed);
      shares_[i].next = &shares_[i + 1 < shares ? i + 1 : 0];
    }
  }
  int32_t Size() const { return numshares_; }
  TWorkShare& operator[](int32_t i) { return shares_[i]; }
  const TWorkShare& operator[](int32_t i) const { return shares_[i]; }

 private:
  std::array<TWorkShare, MAXSHARES> shares_{};
  int32_t numshares_ = 0;
};

// A worker's job on its share: its own indices upward, then a walk round the
// ring stealing top halves (drawn in ascending order) until a share has too
// little left to be worth it. Returns how many indices it ran.
template <typename Run>
int32_t R_WorkShares(TWorkShare& own, bool passonfailure, Run run) {
  int32_t done = 0;
  for (int32_t i; (i = own.ClaimNext()) >= 0; done++) run(i);
  for (TWorkShare* share = own.next; share; share = share->next) {
    int32_t from = 0, to = -1;
    const TStealStep step = share->Steal(from, to, passonfailure);
    if (step == TStealStep::End) break;
    for (int32_t i = from; step == TStealStep::Take && i <= to; i++, done++) run(i);
  }
  return done;
}
