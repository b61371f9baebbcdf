// The converter's screen steps: full-screen pictures, menu and HUD pictures,
// and the cockpit overlay.
#include "resources/tz_converter.h"

// The pictures are not converted yet. The three alias lines are added
// whether or not their resources exist, so the alias lump is always written.
bool TTarnoToWADConverter::ConvertScreens() {
  AddAlias("TITLEPIC", "MainTitle");
  AddAlias("M_TARNO", "DemoDecal");
  AddAlias("M_BRIEF", "BriefScreen");
  return false;
}

bool TTarnoToWADConverter::ConvertMenuPictures() { return false; }

bool TTarnoToWADConverter::ConvertCockpit() { return false; }
