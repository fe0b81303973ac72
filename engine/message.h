// Named messages: a message name and one argument (none, int, float or string), delivered to the
// components of one object that declare a receiver of that name. Names are Message constants that
// the receiving subsystem declares once in a small header (game/board/BoardMessages.h) and both
// ends use, so a misspelt name does not compile. Used by GameObject and Component.
#pragma once

#include <string>
#include <string_view>

namespace ct {

// The name of a message, declared as a constant: `static constexpr Message Start0{"Start0"};`.
class Message {
 public:
  explicit constexpr Message(std::string_view name) : name_(name) {}
  constexpr std::string_view name() const { return name_; }
  constexpr bool operator==(const Message& other) const { return name_ == other.name_; }

 private:
  std::string_view name_;
};

// The argument of one delivery. A string argument refers to the sender's characters (and to its
// std::string when it has one), so sending copies nothing; it lives only as the argument of the
// call that sends it.
class MessageArg {
 public:
  enum class Kind { None, Int, Float, String };

  MessageArg() = default;
  MessageArg(int v) : kind_(Kind::Int), int_(v) {}
  MessageArg(float v) : kind_(Kind::Float), float_(v) {}
  MessageArg(const std::string& s) : kind_(Kind::String), text_(s), string_(&s) {}
  MessageArg(std::string_view s) : kind_(Kind::String), text_(s) {}
  MessageArg(const char* s) : kind_(Kind::String), text_(s) {}

  Kind kind() const { return kind_; }
  int asInt() const { return int_; }
  float asFloat() const { return float_; }
  std::string_view text() const { return text_; }
  // The sender's std::string, or null when it sent characters.
  const std::string* string() const { return string_; }

 private:
  Kind kind_ = Kind::None;
  int int_ = 0;
  float float_ = 0.0f;
  std::string_view text_;
  const std::string* string_ = nullptr;
};

}  // namespace ct
