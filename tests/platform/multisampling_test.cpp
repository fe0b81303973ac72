// The renderer's multisampling choice: software rasterisers draw without it (they shade every
// sample), hardware with 4x, and the $CT_MSAA override wins either way.
#include <gtest/gtest.h>

#include "render/renderer.h"

namespace ct {
namespace {

TEST(Multisampling, FollowsTheRendererUnlessOverridden) {
  struct Case {
    const char* renderer;
    const char* override;
    int samples;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, 0},
      {"softpipe", nullptr, 0},
      // Chrome's WebGL on SwiftShader, as WEBGL_debug_renderer_info names it.
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
       "driver)",
       nullptr, 0},
      {"Google SwiftShader", nullptr, 0},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, 4},
      {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", nullptr, 4},
      {"Adreno (TM) 640", nullptr, 4},
      // A masked name tells nothing: hardware is the likelier.
      {"WebKit WebGL", nullptr, 4},
      {"", nullptr, 4},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "4", 4},
      {"Adreno (TM) 640", "0", 0},
      {"Adreno (TM) 640", "2", 2},
      {"llvmpipe", "", 0},  // an empty override is none
      {"Adreno (TM) 640", "-3", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(render::ChooseSamples(c.renderer, c.override), c.samples)
        << c.renderer << " with override " << (c.override ? c.override : "(none)");
}

}  // namespace
}  // namespace ct
