// Internal: Bullet's allocations recycled (see bullet_memory.cpp). Called before the first
// Bullet object is made; every Bullet object lives inside PhysicsWorld, which calls it first.
#pragma once

namespace zv {

void UseRecyclingBulletHeap();
// Brings the calling thread's free lists of the small sizes back up to a reserve: called
// after building Bullet objects (which spent it), so that the first touch of a kind
// of pair never seen before (two compound cars) in a later step takes blocks from the
// reserve instead of the C allocator.
void TopUpBulletReserve();

}  // namespace zv
