// Source and destination blend factors, as the OpenGL enums.
#pragma once

#include <cstdint>

namespace acre {

namespace blend {
inline constexpr uint32_t kZero = 0;
inline constexpr uint32_t kOne = 1;
inline constexpr uint32_t kSrcColor = 0x0300;
inline constexpr uint32_t kOneMinusSrcColor = 0x0301;
inline constexpr uint32_t kSrcAlpha = 0x0302;
inline constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
inline constexpr uint32_t kDstAlpha = 0x0304;
inline constexpr uint32_t kOneMinusDstAlpha = 0x0305;
inline constexpr uint32_t kDstColor = 0x0306;
inline constexpr uint32_t kOneMinusDstColor = 0x0307;
}  // namespace blend

struct BlendFunc {
  uint32_t src = blend::kSrcAlpha;
  uint32_t dst = blend::kOneMinusSrcAlpha;
  constexpr bool operator==(const BlendFunc&) const = default;
};

// Pictures are not premultiplied: the default mixes by the source alpha.
inline constexpr BlendFunc kBlendDefault{blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
inline constexpr BlendFunc kBlendAdditive{blend::kSrcAlpha, blend::kOne};

}  // namespace acre
