#include "game/startup/StartScript.h"

#include "engine/class_fields.h"

namespace ct {

CT_CLASS_FIELDS(StartScript, StartScriptClassWide, "StartScript")

}  // namespace ct
