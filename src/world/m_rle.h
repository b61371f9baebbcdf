// A byte run-length coder for the savegame's large, mostly uniform tables.
// The input is coded in pieces of at most 65530 bytes, each a chunk: its
// length L (16 bits), then the coded chunk: S (16 bits, where the run list
// begins), the stream of literals and runs (a value byte and its count), and
// the offsets of the runs' count bytes, last run first. No header, no check
// sum: the caller stores the coded size and checks the decoded size.
#pragma once

#include <cstdint>

constexpr int32_t RLE_PIECE = 65530;
// What one chunk may decode to: the work buffer of the decoder.
constexpr int32_t RLE_CHUNK_OUT = 65535;

// The most M_RLECompress writes for size bytes: the input and 4 bytes a piece.
int32_t M_RLECompressBound(int32_t size);
// Codes size bytes into dest (M_RLECompressBound bytes at least) and returns
// the bytes written; 0 for an empty input.
int32_t M_RLECompress(const uint8_t* source, uint8_t* dest, int32_t size);
// Decodes the chunks of codedsize bytes into dest (room for destsize bytes)
// and returns the bytes produced. A damaged chunk stops the decoding (the
// result falls short); a chunk that would not fit is not written and is
// counted, so the result passes destsize. Nothing is read outside source or
// written outside dest.
int32_t M_RLEDecompress(const uint8_t* source, uint8_t* dest, int32_t codedsize, int32_t destsize);

// One piece of n bytes (1 to RLE_PIECE) coded into out (n + 2 bytes at least):
// returns the coded chunk's length L.
uint16_t M_RLECompressChunk(const uint8_t* piece, uint8_t* out, int32_t n);
// One coded chunk of L bytes decoded into out (RLE_CHUNK_OUT bytes): returns
// the length produced, 0 for a damaged chunk (no piece codes to nothing).
uint16_t M_RLEDecompressChunk(const uint8_t* chunk, uint8_t* out, int32_t length);
