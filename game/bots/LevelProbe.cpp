/*
 * Parses a level string with the real board component and reports what was read, as a struct or as
 * JSON text. InspectLevel puts a board on a temporary object, parses into it, copies out sizes,
 * tiles and sections, and destroys the object. InspectionJson works from that copy alone and needs
 * no world.
 */
#include "game/bots/LevelProbe.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/settings.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"

namespace ct {

LevelInspection InspectLevel(std::string_view level, bool modern) {
  World& w = World::Get();
  ObjectHandle h = w.Create("LevelInspector");
  MakeCube& cube = h->AddComponent<MakeCube>();
  // No frame is stepped here, so the storage is created by hand before the parse and before Cells
  // is read.
  cube.CreateStorage();
  bool ok = modern ? cube.ParseModern(level) : cube.ParseClassic(level);

  LevelInspection out;
  // A refused level is still copied below, but a non-empty error makes InspectionJson print the
  // error alone.
  if (!ok) out.error = cube.LastParseError();
  out.cardDefAmount = MakeCube::CardDefAmount;
  out.defMaxX = MakeCube::DefMaxX;
  out.defMaxY = MakeCube::DefMaxY;
  out.defMaxZ = MakeCube::DefMaxZ;
  const CellGrid& g = *cube.Cells;
  for (int y = 0; y < out.defMaxY; ++y)
    for (int z = 0; z < out.defMaxZ; ++z)
      for (int x = 0; x < out.defMaxX; ++x)
        if (int loc = g(x, y, z).Loc; loc != 0)
          out.tiles.push_back({x, y, z, static_cast<char>(loc)});
  for (int s = 0; s < MakeCube::kSections; ++s) {
    if (!cube.SectionHeaderSet(s)) continue;
    auto k = static_cast<size_t>(s);
    InspectedSection sec{s, cube.MjMastObjFaceType[k], {}, {}};
    for (int a = 0; a < 3; ++a) {
      sec.rot[a] = cube.MjMastObjSecRot[k][a];
      sec.pos[a] = cube.MjMastObjSecPos[k][a];
    }
    out.sections.push_back(sec);
  }
  // From here on `cube` and `g` refer to a destroyed object; `out` holds only copies.
  w.DestroyImmediate(h);
  return out;
}

namespace {
// A float as JSON, through its shortest text (so 0.8f prints as 0.8); whole numbers as ints
// where `wholeAsInt`, else with ".0".
nlohmann::ordered_json Num(float v, bool wholeAsInt) {
  // With wholeAsInt, 90.0f becomes 90; the bound keeps the cast within the range of a 32-bit int.
  if (wholeAsInt && std::floor(v) == v && std::abs(v) < 1e9f) return static_cast<int>(v);
  return std::strtod(FormatFloat(v).c_str(), nullptr);
}
}  // namespace

std::string InspectionJson(const LevelInspection& in) {
  using J = nlohmann::ordered_json;
  if (!in.error.empty())
    return J{{"error", in.error}}.dump(-1, ' ', false, J::error_handler_t::replace);
  J tiles = J::array();
  for (const auto& t : in.tiles) tiles.push_back(J::array({t.x, t.y, t.z, std::string(1, t.ch)}));
  J sections = J::array();
  for (const auto& s : in.sections) {
    J rot = J::array(), pos = J::array();
    for (int a = 0; a < 3; ++a) {
      rot.push_back(Num(s.rot[a], true));
      pos.push_back(Num(s.pos[a], false));
    }
    sections.push_back(
        J{{"section", s.section}, {"faceType", s.faceType}, {"rot", rot}, {"pos", pos}});
  }
  J j{{"CardDefAmount", in.cardDefAmount},
      {"DefMaxX", in.defMaxX},
      {"DefMaxY", in.defMaxY},
      {"DefMaxZ", in.defMaxZ},
      {"tiles", tiles},
      {"sections", sections}};
  // A tile's character is a single byte of the level and may not be valid UTF-8; the replace
  // handler substitutes it where the default one would throw.
  return j.dump(-1, ' ', false, J::error_handler_t::replace);
}

}  // namespace ct
