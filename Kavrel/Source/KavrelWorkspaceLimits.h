#pragma once
// Clamping of the workspace's values: v below lo gives lo, above hi gives hi. A NaN passes
// unchanged, so that the callers' own checks (monotonic maps, ratio limits) see it and reject it.
namespace KavrelWorkspaceLimits {

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace KavrelWorkspaceLimits
