// Internal: Bullet's allocations recycled (see bullet_memory.cpp). Called before the first
// Bullet object is made; every Bullet object lives inside PhysicsWorld, which calls it first.
#pragma once

namespace zv {

void UseRecyclingBulletHeap();

}  // namespace zv
