/*
 * Orders an array of vissprite pointers in place by comparing keys read from the records. The
 * entry point picks one of four methods from the count; the merge and bucket methods also use
 * static work arrays, which are kept between frames and grow on demand. Calling
 * R_GrowVisSpriteArrays first makes room in both, so a later sort of that count or fewer needs no
 * memory. Work arrays and histograms are shared, so two merge or bucket sorts must not run at
 * once.
 */
#include "render_soft/core/r_spritesort.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "Base/m_mem.h"
#include "render_soft/core/r_vissprites.h"
#include "world/p_mobjflags.h"

namespace {

constexpr int32_t kGrowth = 128;
constexpr int32_t kInsertionRun = 16;
constexpr int32_t kDigits = 2048;

struct TWorkArray {
  vissprite_t** items = nullptr;
  int32_t capacity = 0;
};

TWorkArray work[2];
// The count R_GrowVisSpriteArrays prepared for; a sort of no more never grows.
int32_t preparedfor = -1;
uint32_t histograms[3][kDigits];

// Callers write the slots before reading them, so nothing depends on the old contents. The count n
// is passed beside needed because a merge asks for only about half of it.
vissprite_t** Ensure(TWorkArray& array, int32_t needed, int32_t n) {
  if (array.capacity < needed) {
    assert(n > preparedfor && "a prepared sort must not allocate");
    (void)n;
    MemRealloc(array.items, int64_t{array.capacity} * sizeof(vissprite_t*),
               int64_t{needed + kGrowth} * sizeof(vissprite_t*));
    array.capacity = needed + kGrowth;
  }
  return array.items;
}

// Compared as signed: a key with the top bit set comes first here, but last in the bucket sort,
// whose digits are unsigned.
int32_t SignedKey(const vissprite_t* v) { return static_cast<int32_t>(R_VisSpriteSortKey(v)); }

// Recurses into the left part and loops on the right one. The scans stop at keys equal to the
// pivot, which keeps them inside the range but also swaps equal items, so the order of ties is not
// kept.
void QuickSort(vissprite_t** v, int32_t lo, int32_t hi) {
  do {
    int32_t i = lo, j = hi;
    const int32_t pivot = SignedKey(v[(lo + hi) / 2]);
    do {
      while (SignedKey(v[i]) < pivot) i++;
      while (SignedKey(v[j]) > pivot) j--;
      if (i <= j) {
        std::swap(v[i], v[j]);
        i++;
        j--;
      }
    } while (i <= j);
    if (lo < j) QuickSort(v, lo, j);
    lo = i;
  } while (lo < hi);
}

void InsertionSort(vissprite_t** v, int32_t lo, int32_t hi) {
  for (int32_t i = lo + 1; i <= hi; i++) {
    vissprite_t* item = v[i];
    int32_t j = i;
    for (; j > lo && v[j - 1]->scale > item->scale; j--) v[j] = v[j - 1];
    v[j] = item;
  }
}

// Sorts both halves, then merges them forwards into v. Only the left half is copied out: the write
// index cannot pass the unread right items, and right items left at the end are already in place.
void MergeSort(vissprite_t** v, vissprite_t** left, int32_t lo, int32_t hi) {
  const int32_t mid = (lo + hi) / 2;
  if (mid - lo > kInsertionRun) MergeSort(v, left, lo, mid);
  else InsertionSort(v, lo, mid);
  if (hi - mid - 1 > kInsertionRun) MergeSort(v, left, mid + 1, hi);
  else InsertionSort(v, mid + 1, hi);
  const int32_t leftcount = mid - lo + 1;
  std::copy(v + lo, v + mid + 1, left);
  int32_t i = 0, j = mid + 1, k = lo;
  while (i < leftcount && j <= hi) v[k++] = v[j]->scale < left[i]->scale ? v[j++] : left[i++];
  while (i < leftcount) v[k++] = left[i++];
}

// Bits 0-10, 11-21 and 22-31. Key 65536 has the digits 0, 32 and 0.
uint32_t Digit(uint32_t key, int32_t pass) { return pass < 2 ? key >> (11 * pass) & 0x7FF : key >> 22; }

// Histogram counts into the position before each digit's first slot.
void RunningPositions(uint32_t* histogram, int32_t digits) {
  // Starts one below slot 0 because Scatter increments before it stores. Counts 2, 0, 3 become -1,
  // 1, 1: digit 0 fills slots 0-1 and digit 2 fills slots 2-4.
  uint32_t position = static_cast<uint32_t>(-1);
  for (int32_t d = 0; d < digits; d++) {
    const uint32_t count = histogram[d];
    histogram[d] = position;
    position += count;
  }
}

// Reading front to back keeps the order of equal digits, which the next pass relies on. It uses up
// the positions, so a histogram serves one scatter, and from and to must be different arrays.
void Scatter(vissprite_t** from, vissprite_t** to, int32_t n, int32_t pass) {
  uint32_t* positions = histograms[pass];
  for (int32_t i = 0; i < n; i++) to[++positions[Digit(R_VisSpriteSortKey(from[i]), pass)]] = from[i];
}

}  // namespace

uint32_t R_VisSpriteSortKey(const vissprite_t* v) {
  return static_cast<uint32_t>(v->scale) + ((v->mobjflags & MF_DROPPED) ? 1u : 0u);
}

// Not stable: with keys 2a, 2b, 1 the first swap brings 1 to the front and puts 2a behind 2b.
void R_ExchangeSortVisSprites(vissprite_t** v, int32_t n) {
  for (int32_t i = 0; i < n - 1; i++)
    for (int32_t j = n - 1; j > i; j--)
      if (SignedKey(v[i]) > SignedKey(v[j])) std::swap(v[i], v[j]);
}

void R_QuickSortVisSprites(vissprite_t** v, int32_t n) {
  if (n > 1) QuickSort(v, 0, n - 1);
}

void R_MergeSortVisSprites(vissprite_t** v, int32_t n) {
  if (n < 2) return;
  // The left half has at most n / 2 + 1 items: for n = 513 it is slots 0-256, 257 pointers.
  MergeSort(v, Ensure(work[0], n / 2 + 1, n), 0, n - 1);
}

void R_BucketSortVisSprites(vissprite_t** v, int32_t n) {
  if (n < 2) return;
  vissprite_t** one = Ensure(work[0], n, n);
  std::fill(&histograms[0][0], &histograms[0][0] + 3 * kDigits, 0u);
  bool small = true;
  // One read fills all three histograms, since moving the pointers later does not change the digit
  // counts.
  for (int32_t i = 0; i < n; i++) {
    const uint32_t key = R_VisSpriteSortKey(v[i]);
    for (int32_t pass = 0; pass < 3; pass++) histograms[pass][Digit(key, pass)]++;
    small = small && Digit(key, 2) == 0;
  }
  RunningPositions(histograms[0], kDigits);
  RunningPositions(histograms[1], kDigits);
  if (small) {
    Scatter(v, one, n, 0);
    Scatter(one, v, n, 1);
    return;
  }
  // Three passes need a second array so that the last one ends in v; two passes end there by
  // themselves.
  vissprite_t** two = Ensure(work[1], n, n);
  RunningPositions(histograms[2], kDigits / 2);
  Scatter(v, one, n, 0);
  Scatter(one, two, n, 1);
  Scatter(two, v, n, 2);
}

void R_SortVisSprites() {
  const int32_t n = VisSpriteCount;
  if (n < 2) return;
  if (n <= 32) R_ExchangeSortVisSprites(VisSprites, n);
  else if (n <= 512) R_QuickSortVisSprites(VisSprites, n);
  else if (n <= 1024) R_MergeSortVisSprites(VisSprites, n);
  else R_BucketSortVisSprites(VisSprites, n);
}

void R_GrowVisSpriteArrays() {
  for (TWorkArray& array : work) Ensure(array, VisSpriteCount, VisSpriteCount);
  preparedfor = std::max(preparedfor, VisSpriteCount);
}

void R_FreeVisSpriteSortArrays() {
  for (TWorkArray& array : work) {
    MemRelease(array.items, int64_t{array.capacity} * sizeof(vissprite_t*));
    array.capacity = 0;
  }
  // Back to -1, so the next sort may allocate again without tripping the assertion.
  preparedfor = -1;
}

int32_t R_VisSpriteWorkCapacity(int32_t array) { return work[array].capacity; }
