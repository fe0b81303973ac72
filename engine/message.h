// Named messages: a message name and one argument (none, int, float or string), delivered to the
// components of one object that declare a receiver of that name. Used by GameObject and Component.
#pragma once

#include <string>
#include <variant>

namespace ct {

using MessageArg = std::variant<std::monostate, int, float, std::string>;

}  // namespace ct
