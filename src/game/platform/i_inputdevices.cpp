/*
 * Picks the input body on first use and keeps it; setting null makes the next call pick again.
 */
#include "game/platform/i_inputdevices.h"

#include "Base/platform/i_window.h"

namespace {

const TInputDevices* devices = nullptr;

}  // namespace

const TInputDevices& I_InputDevices() {
  if (!devices) devices = I_IsHeadless() ? I_DummyInputDevices() : I_SDLInputDevices();
  return *devices;
}

void I_SetInputDevices(const TInputDevices* replacement) { devices = replacement; }
