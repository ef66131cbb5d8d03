/*
 * Turns scene triangles and boxes into a tiled Detour navigation mesh, stores it in a checksummed
 * file and answers nearest-point queries on it. NavGeometry gathers the input; Build sorts the
 * triangles by tile, runs Recast on each tile and hands the resulting data to Detour. Key hashes
 * the input and settings, and Load accepts a file only under the same key, so a stale mesh is
 * refused. Build and Load both finish with Init, which needs the tiles in place because it copies
 * their vertices.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/engine/log.h"

namespace zv {

namespace {

constexpr uint32_t kFileMagic = 0x5a564e4d;  // "ZVNM"
// Both hashed into Key and checked by Load, so raising it rejects the files written before.
constexpr uint32_t kFileVersion = 1;
// Detour polygons hold at most 6 vertices, and dtCreateNavMeshData refuses data made with more.
constexpr int kMaxVertsPerPoly = 6;

// FNV-1a style: the running hash goes in and comes out, so calls chain over several blocks as if
// they were one. An empty block leaves it unchanged.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
constexpr uint64_t kFnvStart = 1469598103934665603ull;

// One bit per area, to be matched against a query's mask: area 3 gives 1 << 2 = 4. Areas must stay
// within 16, as a higher bit is lost in the cast. Solid gets no bit, so no include mask can match
// it.
uint16_t FlagsOf(uint8_t area) {
  return area == kNavSolid ? 0 : static_cast<uint16_t>(1u << (area - 1));
}

// Triangles by the tiles their bounds touch, so each tile rasterises only its own.
struct TriangleGrid {
  // Index 0 of lo and hi is x and index 1 is z; height plays no part. Cells are stored row by row,
  // z * tw + x, the index Build uses to fetch them.
  TriangleGrid(const NavGeometry& g, const float* bmin, float tile_world, int tw, int th)
      : tiles_x(tw), cells(static_cast<size_t>(tw) * th) {
    const auto& v = g.vertices;
    for (size_t t = 0; t < g.triangle_count(); ++t) {
      float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
      for (int k = 0; k < 3; ++k) {
        const size_t i = static_cast<size_t>(g.triangles[t * 3 + k]) * 3;
        lo[0] = std::min(lo[0], v[i]);
        hi[0] = std::max(hi[0], v[i]);
        lo[1] = std::min(lo[1], v[i + 2]);
        hi[1] = std::max(hi[1], v[i + 2]);
      }
      // The range is widened by a tile on both sides because a tile is built with a border
      // reaching into its neighbours. With 10-unit tiles, a triangle spanning x 12 to 18 from the
      // origin lies in tile 1 and is listed in tiles 0 to 2. This covers the border as long as it
      // is no wider than a tile.
      const int x0 = std::clamp(int((lo[0] - bmin[0]) / tile_world) - 1, 0, tw - 1);
      const int x1 = std::clamp(int((hi[0] - bmin[0]) / tile_world) + 1, 0, tw - 1);
      const int z0 = std::clamp(int((lo[1] - bmin[2]) / tile_world) - 1, 0, th - 1);
      const int z1 = std::clamp(int((hi[1] - bmin[2]) / tile_world) + 1, 0, th - 1);
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) cells[static_cast<size_t>(z * tw + x)].push_back(int(t));
      }
    }
  }
  int tiles_x;
  std::vector<std::vector<int>> cells;
};

// Owns Recast's intermediate results so that the early returns in BuildTile release whatever was
// allocated by then. The pointers start null, which Recast's free functions accept. The context is
// created with logging and timers off.
struct TileBuild {
  rcContext ctx{false};
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~TileBuild() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Builds one tile's Detour data; empty when the tile holds no walkable polygon.
std::vector<unsigned char> BuildTile(const NavGeometry& g, const std::vector<int>& tris,
                                     const rcConfig& base, int tx, int tz,
                                     const NavBuildSettings& s) {
  rcConfig cfg = base;
  const float tile_world = float(cfg.tileSize) * cfg.cs;
  // The bounds grow by the border on all four sides, matching cfg.width, so that erosion and
  // regions at the tile's edge see the ground beyond it. With 64 cells of 0.25 and a border of 5,
  // tile 1 begins at 16 - 1.25 = 14.75 from the origin. The y bounds stay those of the whole
  // scene.
  cfg.bmin[0] = base.bmin[0] + float(tx) * tile_world - float(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] = base.bmin[2] + float(tz) * tile_world - float(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = base.bmin[0] + float(tx + 1) * tile_world + float(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] = base.bmin[2] + float(tz + 1) * tile_world + float(cfg.borderSize) * cfg.cs;
  if (tris.empty()) return {};

  TileBuild b;
  b.solid = rcAllocHeightfield();
  if (!rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch)) {
    return {};
  }
  std::vector<int> idx;
  std::vector<unsigned char> areas;
  idx.reserve(tris.size() * 3);
  for (int t : tris) {
    // The indices still refer to the scene's full vertex array, which is why nv below counts all
    // of it and not this tile's share.
    for (int k = 0; k < 3; ++k) idx.push_back(g.triangles[size_t(t) * 3 + k]);
    areas.push_back(g.areas[size_t(t)]);
  }
  const int nv = int(g.vertices.size() / 3);
  // Steep faces become solid; flat ones keep the area the scene gave them.
  std::vector<unsigned char> walkable(areas.size(), RC_WALKABLE_AREA);
  rcClearUnwalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, g.vertices.data(), nv, idx.data(),
                             int(tris.size()), walkable.data());
  for (size_t i = 0; i < areas.size(); ++i) {
    if (walkable[i] == RC_NULL_AREA) areas[i] = RC_NULL_AREA;
  }
  rcRasterizeTriangles(&b.ctx, g.vertices.data(), nv, idx.data(), areas.data(), int(tris.size()),
                       *b.solid, cfg.walkableClimb);
  // These filters edit the spans in place and must run before the compact field is built from
  // them. The first makes low obstacles within climbing height walkable; the next two take away
  // ledges and spans without enough headroom.
  rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);

  b.chf = rcAllocCompactHeightfield();
  if (!rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
    return {};
  // Corners come as x, z pairs. Recast reads the outline from x and z and takes the height range
  // from the two separate arguments, so the y stored in verts has no effect. Spans already solid
  // keep that state, so a mark cannot make them walkable.
  const auto mark = [&](const NavGeometry::Solid& box, unsigned char area) {
    float verts[12];
    for (int i = 0; i < 4; ++i) {
      verts[i * 3] = box.corners[i * 2];
      verts[i * 3 + 1] = box.y_min;
      verts[i * 3 + 2] = box.corners[i * 2 + 1];
    }
    rcMarkConvexPolyArea(&b.ctx, verts, 4, box.y_min, box.y_max, area, *b.chf);
  };
  // Where marks overlap, the later one wins. Solids follow, so they override the marks they touch.
  for (size_t i = 0; i < g.marks.size(); ++i) mark(g.marks[i], g.mark_areas[i]);
  for (const NavGeometry::Solid& solid : g.solids) mark(solid, RC_NULL_AREA);
  // Erosion has to come after the boxes are marked: it then keeps the agent's radius clear around
  // them as well as around the edges of the ground.
  if (!rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.chf)) return {};
  if (!rcBuildDistanceField(&b.ctx, *b.chf)) return {};
  if (!rcBuildRegions(&b.ctx, *b.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return {};
  b.cset = rcAllocContourSet();
  if (!rcBuildContours(&b.ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset))
    return {};
  if (b.cset->nconts == 0) return {};
  b.pmesh = rcAllocPolyMesh();
  if (!rcBuildPolyMesh(&b.ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) return {};
  b.dmesh = rcAllocPolyMeshDetail();
  if (!rcBuildPolyMeshDetail(&b.ctx, *b.pmesh, *b.chf, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *b.dmesh)) {
    return {};
  }
  if (b.pmesh->npolys == 0) return {};
  // Recast leaves the polygon flags at 0, and a query filter skips such polygons, so without this
  // step nothing on the tile could be found.
  for (int i = 0; i < b.pmesh->npolys; ++i) b.pmesh->flags[i] = FlagsOf(b.pmesh->areas[i]);

  dtNavMeshCreateParams p{};
  p.verts = b.pmesh->verts;
  p.vertCount = b.pmesh->nverts;
  p.polys = b.pmesh->polys;
  p.polyAreas = b.pmesh->areas;
  p.polyFlags = b.pmesh->flags;
  p.polyCount = b.pmesh->npolys;
  p.nvp = b.pmesh->nvp;
  p.detailMeshes = b.dmesh->meshes;
  p.detailVerts = b.dmesh->verts;
  p.detailVertsCount = b.dmesh->nverts;
  p.detailTris = b.dmesh->tris;
  p.detailTriCount = b.dmesh->ntris;
  // These three are in world units, unlike the cell counts of the same names in cfg.
  p.walkableHeight = s.agent_height;
  p.walkableRadius = s.agent_radius;
  p.walkableClimb = s.agent_climb;
  // The tile's place in the grid; Detour's second tile axis is the world's z.
  p.tileX = tx;
  p.tileY = tz;
  // Recast has already taken the border off these bounds, so they describe the tile itself, where
  // cfg's are still padded.
  rcVcopy(p.bmin, b.pmesh->bmin);
  rcVcopy(p.bmax, b.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  // Detour allocated the block, so it goes back through dtFree once copied.
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

}  // namespace

// Corners must follow the outline, in either direction; the winding is picked so the triangles
// face up. For (0,0,0), (1,0,0), (1,0,1), (0,0,1) the cross product's y is 1, giving a, c, b and
// a, d, c. Both halves use the same diagonal, a to c. The four vertices are added anew for each
// quad.
void NavGeometry::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, uint8_t area) {
  const int base = int(vertices.size() / 3);
  for (const Vec3& v : {a, b, c, d}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  // Recast takes a triangle as walkable when (v1 - v0) x (v2 - v0) points up.
  const bool up = glm::cross(c - a, b - a).y >= 0;
  if (up) {
    triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  } else {
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // One area per triangle, hence two: BuildTile looks areas up by triangle number, so the two
  // arrays must grow together.
  areas.insert(areas.end(), {area, area});
}

namespace {
// Vec2's second component is the world's z. The signs walk round the outline, since the polygon
// marking needs corners in order and not crossed. At yaw 90 the box's z axis points along world x,
// so with half (2, 1) the first corner lies at centre + (-1, 2).
NavGeometry::Solid BoxOf(Vec2 centre, Vec2 half, float yaw_degrees, float y_min, float y_max) {
  const float r = glm::radians(yaw_degrees);
  const Vec2 ax{std::cos(r), -std::sin(r)}, az{std::sin(r), std::cos(r)};
  NavGeometry::Solid solid{};
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = centre + ax * (signs[i][0] * half.x) + az * (signs[i][1] * half.y);
    solid.corners[i * 2] = p.x;
    solid.corners[i * 2 + 1] = p.y;
  }
  solid.y_min = y_min;
  solid.y_max = y_max;
  return solid;
}
}  // namespace

void NavGeometry::AddBox(Vec2 centre, Vec2 half, float yaw_degrees, float base_y, float height) {
  // The box starts 1 unit below its base so that ground lying slightly lower is blocked too: base
  // 0 and height 2 cover -1 to 2.
  solids.push_back(BoxOf(centre, half, yaw_degrees, base_y - 1, base_y + height));
}

void NavGeometry::MarkBox(Vec2 centre, Vec2 half, float yaw_degrees, float y_min, float y_max,
                          uint8_t area) {
  // The two lists are parallel: entry i of mark_areas belongs to entry i of marks.
  marks.push_back(BoxOf(centre, half, yaw_degrees, y_min, y_max));
  mark_areas.push_back(area);
}

NavMesh::~NavMesh() {
  // The query points into the mesh, so it is released first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// Requires mesh_ to be initialised and filled. The 4096 is the query's pool of search nodes, which
// limits how far a single path search can reach.
bool NavMesh::Init(float agent_radius) {
  agent_radius_ = agent_radius;
  query_ = dtAllocNavMeshQuery();
  if (dtStatusFailed(query_->init(mesh_, 4096))) return false;
  CollectVertices();
  return true;
}

void NavMesh::CollectVertices() {
  vertices_.clear();
  // The const reference selects dtNavMesh's public getTile; the non-const overload is private.
  const dtNavMesh& m = *mesh_;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    // The loop runs over the mesh's capacity, and a slot without a header holds no tile.
    if (!tile || !tile->header) continue;
    for (int v = 0; v < tile->header->vertCount; ++v) {
      const float* p = &tile->verts[v * 3];
      vertices_.push_back({p[0], p[1], p[2]});
    }
  }
}

// A new setting or input that affects the result must be hashed here, or Load will accept a mesh
// built without it. The fixed numbers in Build are not part of the key, so changing one calls for
// a new kFileVersion.
uint64_t NavMesh::Key(const NavGeometry& g, const NavBuildSettings& s) {
  uint64_t h = Fnv(kFnvStart, &kFileVersion, sizeof kFileVersion);
  h = Fnv(h, g.vertices.data(), g.vertices.size() * sizeof(float));
  h = Fnv(h, g.triangles.data(), g.triangles.size() * sizeof(int));
  h = Fnv(h, g.areas.data(), g.areas.size());
  h = Fnv(h, g.solids.data(), g.solids.size() * sizeof(NavGeometry::Solid));
  h = Fnv(h, g.marks.data(), g.marks.size() * sizeof(NavGeometry::Solid));
  h = Fnv(h, g.mark_areas.data(), g.mark_areas.size());
  const float settings[] = {s.cell_size,   s.cell_height,       s.agent_height,     s.agent_radius,
                            s.agent_climb, s.max_slope_degrees, float(s.tile_cells)};
  return Fnv(h, settings, sizeof settings);
}

// Returns null for geometry without triangles, for grid parameters Detour refuses and when the
// query cannot be set up.
std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& g, const NavBuildSettings& s, Log& log) {
  if (g.triangle_count() == 0) return nullptr;
  rcConfig cfg{};
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.max_slope_degrees;
  // Height and radius round up and climb rounds down, so the voxel agent is no smaller and climbs
  // no higher than asked. With cells of 0.2, a height of 1.7 becomes 9, a climb of 0.5 becomes 2
  // and a radius of 0.3 becomes 2.
  cfg.walkableHeight = int(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agent_climb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agent_radius / cfg.cs));
  cfg.maxEdgeLen = int(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes are counted in cells: 64 and 400.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.tileSize = s.tile_cells;
  // Room for the erosion plus 3 cells of margin. A radius of 2 cells gives a border of 5, and a
  // 64-cell tile is then built 74 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(g.vertices.data(), int(g.vertices.size() / 3), cfg.bmin, cfg.bmax);

  const float tile_world = float(cfg.tileSize) * cfg.cs;
  // Rounded up so the last, partly filled tile is kept: a scene 100 wide with tiles of 32 needs 4.
  const int tw = int(std::ceil((cfg.bmax[0] - cfg.bmin[0]) / tile_world));
  const int th = int(std::ceil((cfg.bmax[2] - cfg.bmin[2]) / tile_world));
  std::unique_ptr<NavMesh> nav(new NavMesh());
  nav->mesh_ = dtAllocNavMesh();
  dtNavMeshParams params{};
  // Must be the same origin BuildTile measures from, because Detour finds the tile under a point
  // from it.
  rcVcopy(params.orig, cfg.bmin);
  params.tileWidth = tile_world;
  params.tileHeight = tile_world;
  params.maxTiles = tw * th;
  // A polygon reference has 22 bits for tile and polygon (the rest is the salt): a mesh of
  // many tiles gets fewer polygons per tile.
  int tile_bits = 0;
  while ((1 << tile_bits) < params.maxTiles) ++tile_bits;
  // With 300 tiles, tile_bits is 9 and 13 bits remain, so 8192 polygons per tile. With 100 tiles
  // it is 7, and the cap of 14 bits gives 16384.
  params.maxPolys = 1 << std::min(14, 22 - tile_bits);
  if (dtStatusFailed(nav->mesh_->init(&params))) {
    log.Warn("navigation mesh: too many tiles for one mesh");
    return nullptr;
  }
  const TriangleGrid grid(g, cfg.bmin, tile_world, tw, th);
  for (int z = 0; z < th; ++z) {
    for (int x = 0; x < tw; ++x) {
      std::vector<unsigned char> data = BuildTile(g, grid.cells[size_t(z * tw + x)], cfg, x, z, s);
      // A tile with nothing walkable leaves a gap in the grid, which Detour allows.
      if (data.empty()) continue;
      // DT_TILE_FREE_DATA makes the mesh release the block with dtFree, so it must come from
      // dtAlloc and not from the vector. If addTile fails, ownership stays here; the block is
      // freed and the build goes on without that tile.
      auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
      std::memcpy(copy, data.data(), data.size());
      if (dtStatusFailed(
              nav->mesh_->addTile(copy, int(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(copy);
      }
    }
  }
  if (!nav->Init(s.agent_radius)) return nullptr;
  return nav;
}

// Counts the occupied slots. Save writes this number ahead of the tiles, so its test must agree
// with the one in Save's loop.
int NavMesh::tile_count() const {
  int n = 0;
  for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
    const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh_)->getTile(i);
    if (t && t->header) ++n;
  }
  return n;
}

int NavMesh::polygon_count() const {
  int n = 0;
  for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
    const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh_)->getTile(i);
    if (t && t->header) n += t->header->polyCount;
  }
  return n;
}

bool NavMesh::SamplePosition(Vec3 near, float radius, uint16_t mask, Vec3* out) const {
  // Written as a negation so that a NaN radius is refused too.
  if (!(radius > 0) || !std::isfinite(near.x) || !std::isfinite(near.y) || !std::isfinite(near.z)) {
    return false;
  }
  dtQueryFilter filter;
  filter.setIncludeFlags(mask);
  filter.setExcludeFlags(0);
  const float centre[3] = {near.x, near.y, near.z};
  const float extents[3] = {radius, radius, radius};
  dtPolyRef ref = 0;
  float p[3];
  // The search can succeed and still find nothing, in which case ref stays 0.
  if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter, &ref, p)) || !ref) {
    return false;
  }
  // The search covers a box, whose corners lie further off than radius. With radius 2, a point 1.5
  // away in both x and z is in the box but 2.12 distant, so it is refused. On failure out is left
  // untouched.
  if (glm::length(Vec3(p[0], p[1], p[2]) - near) > radius) return false;
  *out = {p[0], p[1], p[2]};
  return true;
}

// File: magic, version, key, the mesh parameters, the tile count, then each tile's size and
// data; a checksum of everything before it closes the file.
bool NavMesh::Save(const std::filesystem::path& file, uint64_t key) const {
  const dtNavMesh& m = *mesh_;
  // An upper bound: the fixed fields and checksum take 32 bytes besides the parameters, and the
  // buffer is cut to the length written.
  size_t total = 64 + sizeof(dtNavMeshParams);
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (t && t->header) total += sizeof(int) + size_t(t->dataSize);
  }
  std::vector<unsigned char> bytes(total);
  size_t at = 0;
  auto put = [&](const void* p, size_t n) {
    std::memcpy(bytes.data() + at, p, n);
    at += n;
  };
  put(&kFileMagic, 4);
  put(&kFileVersion, 4);
  put(&key, 8);
  // Copied as it lies in memory, so reading it back needs the same struct layout and byte order.
  put(mesh_->getParams(), sizeof(dtNavMeshParams));
  put(&agent_radius_, sizeof agent_radius_);
  const int tiles = tile_count();
  put(&tiles, sizeof tiles);
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (!t || !t->header) continue;
    put(&t->dataSize, sizeof t->dataSize);
    put(t->data, size_t(t->dataSize));
  }
  const uint64_t sum = Fnv(kFnvStart, bytes.data(), at);
  put(&sum, 8);
  bytes.resize(at);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The data goes to a neighbouring file first and is then renamed, so an interrupted write does
  // not leave a half-written mesh under the final name. The block below closes the stream before
  // the rename.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())))
      return false;
  }
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::filesystem::path& file, uint64_t key) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  const auto size = std::filesystem::file_size(file, ec);
  // The lower limit keeps size - 8 from wrapping around; the upper one, 256 MiB, is checked before
  // memory is taken.
  if (ec || size < 32 || size > (256u << 20)) return nullptr;
  std::vector<unsigned char> bytes(size);
  {
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return nullptr;
  }
  uint64_t sum = 0;
  std::memcpy(&sum, bytes.data() + size - 8, 8);
  // Checked before any field is read, so a cut-off or damaged file is turned away here.
  if (Fnv(kFnvStart, bytes.data(), size - 8) != sum) return nullptr;
  size_t at = 0;
  auto get = [&](void* p, size_t n) {
    // Reads stop short of the last 8 bytes, which hold the checksum.
    if (at + n > size - 8) return false;
    std::memcpy(p, bytes.data() + at, n);
    at += n;
    return true;
  };
  uint32_t magic = 0, version = 0;
  uint64_t stored_key = 0;
  dtNavMeshParams params{};
  float radius = 0;
  int tiles = 0;
  if (!get(&magic, 4) || !get(&version, 4) || !get(&stored_key, 8) ||
      !get(&params, sizeof params) || !get(&radius, sizeof radius) || !get(&tiles, sizeof tiles)) {
    return nullptr;
  }
  if (magic != kFileMagic || version != kFileVersion || stored_key != key || tiles < 0)
    return nullptr;
  std::unique_ptr<NavMesh> nav(new NavMesh());
  nav->mesh_ = dtAllocNavMesh();
  if (dtStatusFailed(nav->mesh_->init(&params))) return nullptr;
  for (int i = 0; i < tiles; ++i) {
    int n = 0;
    // The size is tested against the bytes left before allocating, so the read that follows has
    // its data.
    if (!get(&n, sizeof n) || n <= 0 || at + size_t(n) > size - 8) return nullptr;
    auto* data = static_cast<unsigned char*>(dtAlloc(size_t(n), DT_ALLOC_PERM));
    get(data, size_t(n));
    // On success the mesh owns the block; on failure it is still ours to free, and the tiles added
    // earlier go with nav.
    if (dtStatusFailed(nav->mesh_->addTile(data, n, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return nullptr;
    }
  }
  // The vertex list is not in the file; Init gathers it again from the loaded tiles.
  if (!nav->Init(radius)) return nullptr;
  return nav;
}

}  // namespace zv
