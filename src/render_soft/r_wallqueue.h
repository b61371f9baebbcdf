// The wall batch queue of either depth: an array of batch records that grows
// by 64 and never shrinks before shut-down, of which the first `num` are in
// use, and six streams, each the index of its open batch. Records are held
// by index: the array moves when it grows.
#pragma once

#include <array>
#include <cstdint>
#include <new>

#include "Base/m_mem.h"

constexpr int32_t NUMWALLBATCHSTREAMS = 6;
constexpr int32_t WALLBATCHGROWTH = 64;

template <class Batch>
struct TWallQueue {
  Batch*& batches;
  int32_t& num;
  int32_t& max;
  std::array<int32_t, NUMWALLBATCHSTREAMS>& streams;

  static constexpr int64_t Bytes(int32_t records) { return int64_t{records} * int64_t{sizeof(Batch)}; }

  void Grow() const {
    if (num < max) return;
    MemRealloc(batches, Bytes(max), Bytes(max + WALLBATCHGROWTH));
    for (int32_t i = max; i < max + WALLBATCHGROWTH; i++) new (&batches[i]) Batch{};
    max += WALLBATCHGROWTH;
  }
  // A new empty batch at the end of the queue for the stream; the one it held
  // stays queued.
  void Open(int32_t& stream) const {
    Grow();
    stream = num;
    batches[stream].count = 0;
    num++;
  }
  // Streams 0..5 on batches 0..5.
  void Reopen() const {
    for (int32_t s = 0; s < NUMWALLBATCHSTREAMS; s++) streams[s] = s;
    num = NUMWALLBATCHSTREAMS;
  }
  void Start() const {
    batches = nullptr;
    num = max = 0;
    Grow();
    for (int32_t s = 0; s < NUMWALLBATCHSTREAMS; s++) batches[s].count = 0;
    Reopen();
  }
  void Release() const {
    MemRelease(batches, Bytes(max));
    num = max = 0;
  }
  // Closes the stream's open batch unless it is empty: threaded, it stays
  // queued and the stream opens a new one; else `draw` draws and empties it
  // in place.
  template <class Draw>
  void Close(int32_t& stream, bool threaded, Draw draw) const {
    Batch& batch = batches[stream];
    if (batch.count == 0) return;
    if (threaded) Open(stream);
    else draw(batch);
  }
  // Puts the column into the stream's open batch; a gap in x or another
  // texture height first closes that batch with `flush`. Returns the batch
  // it went into.
  template <class Column, class Flush>
  Batch& Add(int32_t& stream, const Column& column, int32_t height, Flush flush) const {
    Batch* batch = &batches[stream];
    if (batch->count > 0 && (batch->columns[batch->count - 1].x + 1 != column.x || height != Height(*batch))) {
      flush(stream);
      batch = &batches[stream];  // the flush may have moved the queue
    }
    batch->columns[batch->count] = column;
    Height(*batch) = height;
    batch->count++;
    return *batch;
  }

 private:
  // The batches of the two depths name their height differently.
  static int32_t& Height(Batch& b) {
    if constexpr (requires { b.textureheight; }) return b.textureheight;
    else return b.height;
  }
};
