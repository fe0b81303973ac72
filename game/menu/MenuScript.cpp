#include "game/menu/MenuScript.h"

#include "engine/class_fields.h"
namespace ct {

MenuScriptClassWide MenuScript::classWide;
namespace {
const bool kClassFieldsRegistered =
    ClassFields::Register("MenuScript", &MenuScript::ResetClassFields);
}  // namespace

void MenuScript::ResetSelection() {
  ResetClassFields();
}

}  // namespace ct
