// The functions of PS_GAME in their registration order.
#include "scripting/ps_game.h"

#include "scripting/psg_actors.h"
#include "scripting/psg_geometry.h"
#include "scripting/psg_mobjinfo.h"
#include "scripting/psg_players.h"
#include "scripting/psg_sectors.h"

// Every group is handed the same list, so swapping two calls changes the order in which the groups
// register.
void PS_AddGameProcedures(TProcedureList& list) {
  PS_AddActorProcedures(list);
  PS_AddGeometryProcedures(list);
  PS_AddMobjInfoProcedures(list);
  PS_AddPlayerProcedures(list);
  PS_AddSectorProcedures(list);
}
