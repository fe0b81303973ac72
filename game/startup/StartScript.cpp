#include "game/startup/StartScript.h"

#include "engine/class_fields.h"

namespace ct {

StartScriptClassWide StartScript::classWide;
namespace {
const bool kClassFieldsRegistered =
    ClassFields::Register("StartScript", &StartScript::ResetClassFields);
}  // namespace

}  // namespace ct
