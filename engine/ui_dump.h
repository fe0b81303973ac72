// What the player sees of the UI in the frame just run, as JSON: every drawn canvas element
// (pictures, buttons, texts) and every GUI label, with its place in pixels from the top left and
// the language it belongs to. `cubetiles --dump-ui FILE` writes it after the last frame, so a
// reviewer (or a test) reads a screen without looking at it.
#pragma once

#include <string>
#include <string_view>

namespace ct {

// {"scene":..,"screen":[w,h],"lang":..,"elements":[{"path","kind","rect","text","lang"},...]}
// kind is "image", "button" (a picture that takes presses for a button) or "text"; an element's
// "lang" is "en" or "zh" for a text in those letters or a picture made for one language (its
// file name ends in _en or _zh), else null. Pictures also give their "sprite" file.
std::string DumpUi(std::string_view scene, std::string_view lang);

// The language a text is written in: "zh" when it has Chinese characters, "en" when it has Latin
// letters (and no Chinese), "" when it has neither (digits, signs).
std::string_view TextLanguage(std::string_view utf8);

}  // namespace ct
