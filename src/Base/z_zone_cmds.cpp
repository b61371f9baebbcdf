// The zone's console commands: memory statistics and dumps of the legacy zone.

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_fileprint.h"
#include "Base/m_mem.h"
#include "Base/m_numtext.h"
#include "Base/m_stream.h"
#include "Base/platform/i_osinfo.h"
#include "Base/z_legacy.h"

namespace {

// Division truncates, so 65536 bytes give 64 and anything below 1024 bytes shows as 0.
int64_t KB(int64_t bytes) { return bytes / 1024; }

int64_t ProgramImageSize() { return I_OSProgramImageSize(); }

std::string BlockLine(const legacyblock_t* b) {
  return FormatText("block:%s    size:%s    user:%s    tag:%s\r\n", IntToTextZeroPad(8, Z_LegacyAddress(b)),
                    IntToTextZeroPad(7, b->size), IntToTextZeroPad(8, b->user), IntToTextZeroPad(3, b->tag));
}

// The link errors found after a block that is not the last.
std::string LinkErrors(const legacyblock_t* b) {
  std::string text;
  const uint32_t address = Z_LegacyAddress(b);
  // Blocks must lie end to end: one at 0x00010020 with size 0x100 needs 0x00010120 as its next
  // address.
  if (address + b->size != b->next) text += "ERROR: block size does not touch the next block\r\n";
  // A next address outside the zone gives nil here, so the back link and free pair checks run only
  // on a block that can be read.
  if (const legacyblock_t* next = Z_LegacyBlock(b->next)) {
    if (next->prev != address) text += "ERROR: next block doesn't have proper back link\r\n";
    if (!b->user && !next->user) text += "ERROR: two consecutive free blocks\r\n";
  }
  return text;
}

std::string ZoneSizeLine() {
  const legacyzone_t* zone = Z_LegacyZone();
  return FormatText("zone size: %d  location: %s\r\n", zone ? zone->size : 0,
                    IntToTextZeroPad(8, LEGACY_ZONE_ADDRESS));
}

// Every block, or only those with a tag in [low, high] (the link checks run for all).
std::string DumpBlocks(bool filtered, int32_t low, int32_t high) {
  std::string text;
  for (const legacyblock_t* b : Z_LegacyBlockList()) {
    if (!filtered || (b->tag >= low && b->tag <= high)) text += BlockLine(b);
    // The last block has no successor that starts where it ends, so the walk stops before
    // LinkErrors could report that as damage.
    if (Z_LegacyIsLast(b)) break;
    text += LinkErrors(b);
  }
  return text;
}

}  // namespace

void Z_CmdZoneMem(const std::string&, const std::string&) {
  const legacyzone_t* zone = Z_LegacyZone();
  const int64_t size = zone ? zone->size : 0;
  int64_t free = 0, cache = 0;
  for (const legacyblock_t* b : Z_LegacyBlockList()) {
    // Purgeable blocks are counted in both sums, because their space can be reclaimed. With a zone
    // of 65536 bytes, 10000 in owned cache blocks and 30000 in ownerless blocks with low tags,
    // free is 40000 and cache 10000. The lines below then show 34 KB in use (35536 bytes), 24
    // static (25536), 9 cache, 29 free (30000) and 39 available (40000).
    if (!b->user || b->tag >= ZONE_PURGELEVEL) free += b->size;
    if (b->tag >= ZONE_PURGELEVEL) cache += b->size;
  }
  ConsolePrintf("%6d KB memory allocated for zone.\r\n", KB(size));
  ConsolePrintf("%6d KB zone memory in use.\r\n", KB(size + cache - free));
  ConsolePrintf("%6d KB zone memory used for static memory allocation.\r\n", KB(size - free));
  ConsolePrintf("%6d KB zone memory used for cache.\r\n", KB(cache));
  ConsolePrintf("%6d KB free zone memory.\r\n", KB(free - cache));
  ConsolePrintf("%6d KB zone memory available for Z_Malloc().\r\n", KB(free));
}

void Z_CmdMem(const std::string&, const std::string&) {
  const int64_t image = ProgramImageSize();
  const int64_t allocated = AllocatedBytes();
  ConsolePrintf("%6d KB total memory in use.\r\n", KB(image + allocated));
  ConsolePrintf("%6d KB program image size.\r\n", KB(image));
  ConsolePrintf("%6d KB program memory allocation.\r\n", KB(HeapAllocatedSize()));
  ConsolePrintf("%6d KB total memory dynamically allocated.\r\n", KB(allocated));
  ConsolePrint("\r\n");
  ConsolePrintf("%6d KB external memory allocated.\r\n", KB(allocated - LEGACY_ZONE_SIZE));
  Z_CmdZoneMem("", "");
  I_Warning("Z_CmdMem(): Old zone code is obsolete.\r\n");
}

void Z_DumpHeap(const std::string& parm1, const std::string& parm2) {
  // Without parameters the range is 1 to 101, which leaves out blocks tagged outside it, though
  // DumpBlocks still checks their links.
  int32_t low = ZONE_STATIC, high = ZONE_CACHE;
  if (!parm1.empty()) {
    // One parameter selects a single tag, so "50" lists 50 to 50. A second one sets the other end,
    // and the two may come in either order: "101" and "50" become 50 to 101 after the swap,
    // without which no tag would match.
    low = high = TextToInt(parm1);
    if (!parm2.empty()) high = TextToInt(parm2);
    if (high < low) std::swap(low, high);
  }
  ConsolePrint(ZoneSizeLine());
  ConsolePrintf("tag range: %s to %s\r\n", IntToTextZeroPad(3, low), IntToTextZeroPad(3, high));
  ConsolePrint(DumpBlocks(true, low, high));
  I_Warning("Z_DumpHeap(): Old zone code is obsolete.\r\n");
}

void Z_FileDumpHeap(const std::string& parm1, const std::string&) {
  if (parm1.empty()) {
    ConsolePrint("Please specify the filename to dump the Zone Heap\r\n");
    return;
  }
  TFile file(parm1, 0);
  // The open result is tested before anything is written, so a name that cannot be created ends in
  // a warning and no dump.
  if (file.IOResult() != 0) {
    I_Warning("Z_FileDumpHeap(): Can not create output file: %s\r\n", parm1);
    return;
  }
  FilePrint(&file, ZoneSizeLine());
  // With filtered false the two tag limits are ignored and every block in the list is written.
  FilePrint(&file, DumpBlocks(false, 0, 0));
  I_Warning("Z_DumpHeap(): Old zone code is obsolete.\r\n");
}
