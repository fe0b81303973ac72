// Class-wide fields: the static fields through which the game's scenes and controllers talk
// (MakeCube::RepTime, MenuScript::SelThemes, ...). Each class keeps them in one struct of start
// values and registers, at program start, the function that puts them back; Engine::Reset runs
// every registered one, so tests run in any order and one bot level never leaks into the next.
#pragma once

namespace ct {

class ClassFields {
 public:
  using ResetFn = void (*)();
  // Registers a reset; returns true so that a namespace-scope constant can call it at start-up
  // in the file that defines the class's fields (whoever uses the fields links that file).
  static bool Register(const char* owner, ResetFn reset);
  // Runs every registered reset, in registration order.
  static void ResetAll();
  // The classes registered so far, for tests and diagnostics.
  static int Count();
  static const char* Owner(int i);
};

}  // namespace ct

// In the .cpp file of a class with class-wide fields: defines Class::classWide (of type Fields)
// and registers Class::ResetClassFields, under the name `owner`, with the engine's reset. Once
// per file.
#define CT_CLASS_FIELDS(Class, Fields, owner)                       \
  Fields Class::classWide;                                          \
  namespace {                                                       \
  const bool kClassFieldsRegistered =                               \
      ::ct::ClassFields::Register(owner, &Class::ResetClassFields); \
  }
