#include "game/previews/PreviewLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/mesh_renderer.h"
#include "game/levels/Families.h"

namespace ct {

std::vector<const Material*> ThemeFaces(int style) {
  static constexpr const char* kFolders[4] = {"Cells/Mahjong/", "Cells/Fruit/", "Cells/Aquarium/",
                                              "Cells/Plant/"};
  std::vector<const Material*> out;
  if (style < 0 || style > 3) return out;
  const std::string_view folder = kFolders[style];
  for (const std::string& p : Resources::Paths())
    if (p.compare(0, folder.size(), folder) == 0)
      if (const auto* m = Resources::Load<Material>(p)) out.push_back(m);
  return out;
}

void DressPreviewTile(GameObject& tile, const std::vector<const Material*>& faces, int n, int level,
                      int layer) {
  tile.SetLayer(layer);
  if (faces.empty()) return;
  // Neighbours differ, and each level deals its own pattern.
  const size_t k = static_cast<size_t>(n * 7 + level * 3) % faces.size();
  if (auto* r = tile.GetComponent<MeshRenderer>()) r->SetMaterial(1, faces[k]);
}

int PreviewLabelFont(const Rect& slot, int letters) {
  // A letter of the label's font is about 0.6 of its size wide; the margins take 8 %.
  const float across = slot.width * 0.92f / (static_cast<float>(letters) * 0.6f),
              down = slot.height * 0.2f / 2.6f;
  return std::clamp(static_cast<int>(std::min(across, down)), 12, 48);
}

Rect PreviewLabelRect(const Rect& slot, int letters, int screenHeight) {
  const float pad = 0.04f * slot.width;
  const float f = static_cast<float>(PreviewLabelFont(slot, letters));
  return {slot.x + pad, static_cast<float>(screenHeight) - (slot.y + slot.height) + pad * 0.5f,
          slot.width - 2.0f * pad, 2.6f * f};
}

std::string PreviewTimeText(float seconds) {
  // Whole seconds of the time rounded to the millisecond.
  // A stored time may be anything (NaN, negative, 1e38): kept to what a long long holds.
  const double t = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, 1e12);
  const long long ms = std::llround(t * 1000.0);
  const long long whole = ms / 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
  return buf;
}

std::string PreviewLabel(int group1, int level1, float recordTime, int recordCount) {
  const std::string level = std::to_string(group1) + "-" + std::to_string(level1);
  const bool zh = SpeaksChinese();
  std::string s = zh ? "第 " + level + " 关" : "Level " + level;
  if (recordTime >= 5.0f) {
    const std::string best = PreviewTimeText(recordTime), count = std::to_string(recordCount);
    s += zh ? "\n最佳 " + best + "，通关 " + count + " 次"
            : "\nbest " + best + ", " + count + (recordCount == 1 ? " clear" : " clears");
  }
  return s;
}

}  // namespace ct
