// Feeds arbitrary bytes to the map-object record reader and the custom-
// parameter node reader: a record, then nodes while the record says they
// follow and each node says another comes. What is accepted must write back
// to bytes that read the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "world/p_mobjrecord.h"
#include "world/p_mobjsave.h"

namespace {

constexpr int32_t kStates = 1042;
constexpr int32_t kTypes = 150;

void CheckNode(const uint8_t* in) {
  mobjparamnode_t node;
  if (!P_ReadMobjParamNode(in, node)) return;
  if (node.name.size() > MOBJ_PARAM_NAME_SIZE) abort();
  mobjcustomparam_t param{};
  param.namelength = static_cast<uint8_t>(node.name.size());
  std::memcpy(param.name, node.name.data(), node.name.size());
  param.value = node.value;
  param.next = node.more ? &param : nullptr;
  uint8_t out[MOBJ_PARAM_NODE_SIZE];
  P_WriteMobjParamNode(param, out);
  mobjparamnode_t again;
  if (!P_ReadMobjParamNode(out, again) || again.name != node.name || again.value != node.value ||
      again.more != node.more)
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < MOBJ_RECORD_SIZE) {
    if (size >= MOBJ_PARAM_NODE_SIZE) CheckNode(data);
    return 0;
  }
  mobj_t mo;
  mobjrecordrefs_t refs;
  if (!P_ReadMobjRecord(data, kStates, kTypes, mo, refs)) return 0;
  if (mo.state < 0 || mo.state >= kStates || mo.prevstate < 0 || mo.prevstate >= kStates || mo.type < 0 ||
      mo.type >= kTypes || refs.player < -1 || refs.player > 3)
    abort();

  std::vector<uint8_t> out(MOBJ_RECORD_SIZE);
  P_WriteMobjRecord(mo, out.data());
  mobj_t back;
  mobjrecordrefs_t backrefs;
  if (!P_ReadMobjRecord(out.data(), kStates, kTypes, back, backrefs)) abort();
  std::vector<uint8_t> again(MOBJ_RECORD_SIZE);
  P_WriteMobjRecord(back, again.data());
  if (out != again) abort();

  size_t pos = MOBJ_RECORD_SIZE;
  bool more = refs.hasparams;
  while (more && pos + MOBJ_PARAM_NODE_SIZE <= size) {
    mobjparamnode_t node;
    if (!P_ReadMobjParamNode(data + pos, node)) break;
    CheckNode(data + pos);
    more = node.more;
    pos += MOBJ_PARAM_NODE_SIZE;
  }
  return 0;
}
