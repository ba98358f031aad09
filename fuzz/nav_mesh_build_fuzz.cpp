// The navigation mesh builder on walkable triangles, links, carved boxes and build settings from bytes,
// then the queries an agent asks of what it built. Sizes are bounded (at most 255 of each part,
// coordinates within +-32 m, or +-8 m when the settings come in raw) so one input stays quick.
//
// Layout (little-endian; a short input reads zeros past its end):
//   u8 flags                        bit 0: settings as raw floats, else mapped into usable ranges
//   settings                        raw: 10 f32 + 2 i32; mapped: 12 u8
//   u8 n, n x (3 i16)               vertices, i16 / 1024 m (raw settings: / 4096)
//   u8 n, n x (a, b, c, area, piece u8)
//   u8 n, n x (6 i16 ends, u8 radius / 32, u8 bidirectional, u8 area, u8 piece, u8 user id)
//   u8 n, n x (3 i16 centre, 3 u8 half size / 16, 4 i8 rotation / 127)
//   the rest: queries, 4 bytes each (kind, two vertex indices, a piece)
#include <DetourNavMesh.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace {

using engine::Vector3;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t I16() {
    const unsigned lo = U8(), hi = U8();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  float F32() {
    const std::uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  bool done() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

float Mapped(std::uint8_t b, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(b) / 255.0f; }

void ReadSettings(Reader& r, bool raw, engine::NavBuildSettings& s) {
  if (raw) {
    s.cellSize = r.F32();
    s.cellHeight = r.F32();
    s.agentRadius = r.F32();
    s.agentHeight = r.F32();
    s.agentMaxClimb = r.F32();
    s.agentMaxSlopeDegrees = r.F32();
    s.maxEdgeLength = r.F32();
    s.maxSimplificationError = r.F32();
    s.detailSampleDistance = r.F32();
    s.detailSampleMaxError = r.F32();
    s.minRegionArea = static_cast<int>(r.U32());
    s.mergeRegionArea = static_cast<int>(r.U32());
    return;
  }
  s.cellSize = Mapped(r.U8(), 0.1f, 1.0f);
  s.cellHeight = Mapped(r.U8(), 0.05f, 0.5f);
  s.agentRadius = Mapped(r.U8(), 0, 2);
  s.agentHeight = Mapped(r.U8(), 0.1f, 4);
  s.agentMaxClimb = Mapped(r.U8(), 0, 2);
  s.agentMaxSlopeDegrees = Mapped(r.U8(), 1, 89);
  s.maxEdgeLength = Mapped(r.U8(), 0, 40);
  s.maxSimplificationError = Mapped(r.U8(), 0, 4);
  s.detailSampleDistance = Mapped(r.U8(), 0, 12);
  s.detailSampleMaxError = Mapped(r.U8(), 0, 4);
  s.minRegionArea = r.U8();
  s.mergeRegionArea = r.U8();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetStderr(false);
    return true;
  }();
  (void)quiet;
  Reader r(data, size);
  const bool raw = r.U8() & 1;
  engine::NavMeshBuildInput in;
  ReadSettings(r, raw, in.settings);
  const float unit = raw ? 1.0f / 4096 : 1.0f / 1024;
  auto point = [&] {
    const float x = r.I16() * unit, y = r.I16() * unit, z = r.I16() * unit;
    return Vector3{x, y, z};
  };
  for (int i = 0, n = r.U8(); i < n; ++i) in.vertices.push_back(point());
  for (int i = 0, n = r.U8(); i < n; ++i) {
    engine::NavTriangle t;
    t.a = r.U8();
    t.b = r.U8();
    t.c = r.U8();
    t.area = r.U8();
    t.piece = r.U8();
    in.triangles.push_back(t);
  }
  for (int i = 0, n = r.U8(); i < n; ++i) {
    engine::NavOffMeshLink l;
    l.start = point();
    l.end = point();
    l.radius = r.U8() / 32.0f;
    l.bidirectional = r.U8() & 1;
    l.area = r.U8();
    l.piece = r.U8();
    l.userId = r.U8();
    in.links.push_back(l);
  }
  for (int i = 0, n = r.U8(); i < n; ++i) {
    engine::NavBoxObstacle o;
    o.center = point();
    const float hx = r.U8() / 16.0f, hy = r.U8() / 16.0f, hz = r.U8() / 16.0f;
    o.halfExtents = {hx, hy, hz};
    const auto q = [&] { return static_cast<std::int8_t>(r.U8()) / 127.0f; };
    const float qx = q(), qy = q(), qz = q(), qw = q();
    o.rotation = {qx, qy, qz, qw};
    in.obstacles.push_back(o);
  }

  std::string error;
  const std::unique_ptr<engine::NavMesh> mesh = engine::BuildNavMesh(in, error);
  if (!mesh) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    return 0;
  }

  const dtNavMesh& detour = *mesh->detour();
  const dtMeshTile* tile = detour.getTile(0);
  engine::NavLinkEnds ends;
  for (int i = 0; i < tile->header->polyCount; ++i) {
    (void)mesh->LinkOfPolygon(detour.getPolyRefBase(tile) | static_cast<dtPolyRef>(i), ends);
  }
  engine::NavPath path;
  const std::size_t nv = in.vertices.size();
  for (int q = 0; q < 64 && !r.done(); ++q) {
    const std::uint8_t kind = r.U8();
    const Vector3 a = in.vertices[r.U8() % nv], b = in.vertices[r.U8() % nv];
    const int piece = r.U8();
    const int mask = (kind & 8) ? engine::kNavAllAreas : static_cast<int>(kind) * 37;
    switch (kind % 4) {
      case 0:
        if (mesh->FindPath(a, b, mask, path) && path.corners.empty()) __builtin_trap();
        break;
      case 1:
        (void)mesh->SamplePosition(a, static_cast<float>(piece) / 16.0f, mask);
        break;
      case 2:
        (void)mesh->Raycast(a, b - a, static_cast<float>(piece) / 8.0f, mask);
        break;
      default:
        mesh->SetPieceEnabled(piece, (kind & 16) != 0);
        break;
    }
  }
  return 0;
}
