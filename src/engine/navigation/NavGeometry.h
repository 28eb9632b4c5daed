#pragma once
// Footprints on the floor plane that the walkable surface is built from.

#include <vector>

namespace engine {

// A footprint on the floor plane; x and z are world units.
struct NavRect {
  float minX = 0.0f;
  float minZ = 0.0f;
  float maxX = 0.0f;
  float maxZ = 0.0f;
};

struct NavBuildInput {
  std::vector<NavRect> walkable;   // floor areas; they may overlap or touch, their union is walkable
  std::vector<NavRect> obstacles;  // footprints cut out of the floor
  float agentRadius = 0.1f;        // obstacles grow and floor edges shrink by this much
  float height = 0.0f;             // floor y
};

}  // namespace engine
