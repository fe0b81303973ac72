/*
 * Defines PlayRequests::classWide, the storage its reference fields are bound to.
 */
#include "game/board/PlayRequests.h"

#include "engine/class_fields.h"

namespace ct {

CT_CLASS_FIELDS(PlayRequests, PlayScriptClassWide, "PlayScript")

}  // namespace ct
