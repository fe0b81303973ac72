/*
 * Holds the class-wide request fields and registers their reset under the name "PlayScript".
 */
#include "game/play/PlayRequests.h"

#include "engine/class_fields.h"

namespace ct {

PlayScriptClassWide PlayRequests::classWide;
namespace {
const bool kClassFieldsRegistered =
    ClassFields::Register("PlayScript", &PlayRequests::ResetClassFields);
}  // namespace

}  // namespace ct
