// The seeds of fuzz/corpus/fuzz_netpackets are the packet writers' own bytes
// in the fuzz target's records; MOX_WRITE_CORPUS=1 writes them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Base/m_random.h"
#include "game/d_main.h"
#include "game/net_fixture.h"

namespace {

// The fuzz target's first byte: the road and maketic 12 x `twelves`.
std::vector<uint8_t> Road(int32_t road, int32_t twelves) { return {static_cast<uint8_t>(twelves << 2 | road)}; }

// A record: the node or sender byte, the length, the bytes.
void Add(std::vector<uint8_t>& seed, uint8_t sender, const std::vector<uint8_t>& bytes) {
  seed.push_back(sender);
  seed.push_back(static_cast<uint8_t>(bytes.size()));
  seed.insert(seed.end(), bytes.begin(), bytes.end());
}

struct TSeed {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The UDP roads' sender byte: 0 a node from its own port, 1 the node's host
// from another port; the node in bits 2..3.
constexpr uint8_t FROMPORT = 0;
constexpr uint8_t OTHERPORT = 1;

class NetCorpusTest : public TNetTest {
 protected:
  static std::vector<TSeed> Seeds() {
    std::vector<TSeed> seeds;
    std::vector<uint8_t> tics = Road(0, 1);
    Add(tics, 1, Packet(0, 6, 1, Cmds(1, 3)));
    Add(tics, 2, Packet(0, 7, 2, Cmds(4, BACKUPTICS)));
    Add(tics, 1, Packet(NCMD_RETRANSMIT, 9, 1, Cmds(7, 1), 5));
    seeds.push_back({"tics", tics});

    std::vector<uint8_t> resend = Road(0, 3);
    Add(resend, 1, Packet(NCMD_RETRANSMIT, 40, 1, {}, 41 - BACKUPTICS));
    Add(resend, 1, Packet(NCMD_EXIT, 40, 1, {}));
    seeds.push_back({"resend_exit", resend});

    // Node 1 from its port, then a forger on its host.
    std::vector<uint8_t> udp = Road(1, 2);
    Add(udp, FROMPORT, Packet(0, 29, 1, Cmds(2, 2)));
    Add(udp, OTHERPORT, Packet(0, 31, 1, Cmds(9, 4)));
    Add(udp, OTHERPORT, Packet(NCMD_EXIT, 31, 1, {}));
    Add(udp, 1 << 2 | FROMPORT, Packet(0, 29, 2, Cmds(3, 1)));
    seeds.push_back({"udp_forger", udp});

    // A set-up packet out of range, then a good one.
    startskill = 2;
    deathmatch = 1;
    startepisode = 1;
    startmap = 2;
    RandomSeed = 0x87;
    netbuffer = D_SetupPacket();
    HSendPacket(0, NCMD_SETUP);
    HReceivePacket();
    const std::vector<uint8_t> good(kurncom->data, kurncom->data + NETHEADERSIZE);
    std::vector<uint8_t> bad = Packet(NCMD_SETUP, 0, NETGAMEVERSION, {}, 0xCF);
    std::vector<uint8_t> setup = Road(2, 0);
    Add(setup, FROMPORT, bad);
    Add(setup, FROMPORT, good);
    seeds.push_back({"setup", setup});
    return seeds;
  }
};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(NetCorpusTest, TheSeedsAreThePacketWritersOwn) {
  NetGame(2);
  const std::filesystem::path folder = std::filesystem::path(MOX_TESTS_DIR) / "../fuzz/corpus/fuzz_netpackets";
  const char* write = std::getenv("MOX_WRITE_CORPUS");
  for (const TSeed& seed : Seeds()) {
    const std::string bytes(seed.bytes.begin(), seed.bytes.end());
    if (write && std::string(write) == "1") {
      std::filesystem::create_directories(folder);
      std::ofstream(folder / seed.name, std::ios::binary) << bytes;
    }
    EXPECT_EQ(Read(folder / seed.name), bytes) << seed.name << ": MOX_WRITE_CORPUS=1 writes it";
  }
}

}  // namespace
