// Headless: no keyboard, mouse or joystick. The layer still posts its mouse
// event at every active poll, which is what runs the console's queued commands.
#include "game/platform/i_inputdevices.h"

namespace {

void Nothing() {}
bool NoJoystick() { return false; }
bool NoRead(int32_t&, int32_t&, int32_t&) { return false; }
void NoActivation(bool) {}
bool NoCapsLock() { return false; }

const TInputDevices dummydevices = {Nothing, Nothing, NoJoystick, Nothing, NoRead, NoActivation, NoCapsLock};

}  // namespace

const TInputDevices* I_DummyInputDevices() { return &dummydevices; }
