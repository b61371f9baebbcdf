#include "game/g_hashlog.h"

#include <memory>

#include "Base/m_format.h"
#include "Base/m_stream.h"
#include "world/p_ticker.h"
#include "world/p_worldhash.h"

namespace {

// Written straight to the file, line by line: a run that is killed or ends
// through a fatal error keeps every tic it logged.
std::unique_ptr<TFile> hashlog;

}  // namespace

void G_OpenWorldHashLog(std::string_view name) {
  hashlog.reset();
  if (!name.empty()) hashlog = std::make_unique<TFile>(name, 0);
}

void G_LogWorldHash() {
  if (!hashlog) return;
  const std::string line = FormatText("tic %d %s\n", leveltime, P_WorldHash());
  hashlog->Write(line.data(), static_cast<int32_t>(line.size()));
}
