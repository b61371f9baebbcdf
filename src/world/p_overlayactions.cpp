// The overlay actions of actor and weapon states: their parameters go to the
// drawer's add operations; without a drawer, or with too short a list, they
// do nothing.
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_overlayhooks.h"

namespace {

// The state's list when the hook is set and the list holds `count` entries.
template <class Hook>
TCustomParamList* Params(mobj_t* actor, Hook hook, int32_t count) {
  // The hook is tested first, so without a drawer the parameters are not even checked. Extra
  // parameters are accepted. `count` must be at least one more than the highest index the caller
  // reads.
  return hook && P_CheckStateParams(actor, count, PARAMS_ATLEAST) ? P_StateParams(actor) : nullptr;
}

// Keeps the low 8 bits and does not clamp: 256 becomes 0 and 300 becomes 44.
uint8_t Channel(TCustomParamList* p, int32_t index) { return static_cast<uint8_t>(p->IntVal(index)); }

// The alignment is fixed at compile time, so the state's list has four entries and the position
// follows the text directly.
template <int32_t Align>
void AlignedText(mobj_t* actor) {
  if (TCustomParamList* p = Params(actor, P_OverlayHooks.AddText, 4))
    P_OverlayHooks.AddText(p->IntVal(0), p->StrVal(1), Align, p->IntVal(2), p->IntVal(3));
}

}  // namespace

// Takes no parameters, so only the hook is tested.
void A_OverlayClear(mobj_t*, player_t*, pspdef_t*) {
  if (P_OverlayHooks.Clear) P_OverlayHooks.Clear();
}

// The parameters go on in list order: a number, the patch name, then two numbers.
void A_OverlayDrawPatch(mobj_t* actor, player_t*, pspdef_t*) {
  if (TCustomParamList* p = Params(actor, P_OverlayHooks.AddPatch, 4))
    P_OverlayHooks.AddPatch(p->IntVal(0), p->StrVal(1), p->IntVal(2), p->IntVal(3));
}

// Two numbers more than the plain patch, hence at least six entries.
void A_OverlayDrawPatchStretched(mobj_t* actor, player_t*, pspdef_t*) {
  if (TCustomParamList* p = Params(actor, P_OverlayHooks.AddPatchStretched, 6))
    P_OverlayHooks.AddPatchStretched(p->IntVal(0), p->StrVal(1), p->IntVal(2), p->IntVal(3), p->IntVal(4),
                                     p->IntVal(5));
}

// Entries 1 to 3 are narrowed to bytes; the others pass as full integers.
void A_OverlayDrawPixel(mobj_t* actor, player_t*, pspdef_t*) {
  if (TCustomParamList* p = Params(actor, P_OverlayHooks.AddPixel, 6))
    P_OverlayHooks.AddPixel(p->IntVal(0), Channel(p, 1), Channel(p, 2), Channel(p, 3), p->IntVal(4), p->IntVal(5));
}

void A_OverlayDrawRect(mobj_t* actor, player_t*, pspdef_t*) {
  if (TCustomParamList* p = Params(actor, P_OverlayHooks.AddRect, 8))
    P_OverlayHooks.AddRect(p->IntVal(0), Channel(p, 1), Channel(p, 2), Channel(p, 3), p->IntVal(4), p->IntVal(5),
                           p->IntVal(6), p->IntVal(7));
}

// Uses the same list layout as the rectangle action, eight entries with the bytes at 1 to 3.
void A_OverlayDrawLine(mobj_t* actor, player_t*, pspdef_t*) {
  if (TCustomParamList* p = Params(actor, P_OverlayHooks.AddLine, 8))
    P_OverlayHooks.AddLine(p->IntVal(0), Channel(p, 1), Channel(p, 2), Channel(p, 3), p->IntVal(4), p->IntVal(5),
                           p->IntVal(6), p->IntVal(7));
}

// Here the alignment is entry 2 of the list, which moves the position to 3 and 4, so one entry
// more is needed than in the fixed-alignment actions.
void A_OverlayDrawText(mobj_t* actor, player_t*, pspdef_t*) {
  if (TCustomParamList* p = Params(actor, P_OverlayHooks.AddText, 5))
    P_OverlayHooks.AddText(p->IntVal(0), p->StrVal(1), p->IntVal(2), p->IntVal(3), p->IntVal(4));
}

// The template number is the alignment handed to AddText: 0 left, 1 right, 2 centre.
void A_OverlayDrawLeftText(mobj_t* actor, player_t*, pspdef_t*) { AlignedText<0>(actor); }
void A_OverlayDrawRightText(mobj_t* actor, player_t*, pspdef_t*) { AlignedText<1>(actor); }
void A_OverlayDrawCenterText(mobj_t* actor, player_t*, pspdef_t*) { AlignedText<2>(actor); }
