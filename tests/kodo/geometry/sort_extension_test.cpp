/*
 * Pins down how a row of children is laid out: first the bare start offset for an anchor, count
 * and spacing, then the same arithmetic applied to a parent's children one axis at a time, and
 * last the registry entries by which the layout components are found.
 */
#include "kodo/geometry/sort_extension.h"

#include "engine/assets/type_registry.h"
#include "geometry_fixture.h"
#include "kodo/install.h"

namespace geometry_test {
namespace {

using engine::Vector3;
using KodoExtension::SortAnchor;
using KodoExtension::SortExtension;

TEST(SortExtensionTest, StartOfTheRowByAnchor) {
  struct Case {
    SortAnchor mode;
    int count;
    float distance, start;
  };
  // First starts at 0, Middle at -(count - 1) * distance / 2 and Last at twice that: five children
  // 2 apart give -4 and -8, four give -3. The count is not clamped, so Last with no children gives
  // 2.
  for (const Case& c : {Case{SortAnchor::First, 5, 2, 0}, Case{SortAnchor::Middle, 5, 2, -4},
                        Case{SortAnchor::Middle, 4, 2, -3}, Case{SortAnchor::Last, 5, 2, -8},
                        Case{SortAnchor::Middle, 1, 2, 0}, Case{SortAnchor::Last, 0, 2, 2}}) {
    EXPECT_FLOAT_EQ(SortExtension::GetStartPosBySortMode(c.mode, c.count, c.distance), c.start)
        << static_cast<int>(c.mode) << " x" << c.count;
  }
}

using SortChildren = GeometryFixture;

TEST_F(SortChildren, OnlyTheSortedCoordinateOfEachChildMoves) {
  engine::Transform* parent = Place("row", {100, 0, 0});
  // Moved and turned, so that a layout written in world coordinates would miss the local positions
  // expected below.
  parent->SetEulerAngles({0, 90, 0});
  for (int i = 0; i < 5; ++i) {
    Place("c" + std::to_string(i), {}, parent)->SetLocalPosition({7, static_cast<float>(i), -1});
  }
  SortExtension::SortChildByX(*parent, SortAnchor::Middle, 2);
  for (int i = 0; i < 5; ++i) {
    ExpectNear(parent->GetChild(i)->localPosition(),
               {-4.0f + 2.0f * static_cast<float>(i), static_cast<float>(i), -1});
  }
  SortExtension::SortChildByY(*parent, SortAnchor::Last, 1);
  SortExtension::SortChildByZ(*parent, SortAnchor::First, 0.5f);
  // Last with spacing 1 runs y from -4 to 0, First with 0.5 runs z from 0 to 2, and x keeps the
  // earlier pass.
  ExpectNear(parent->GetChild(0)->localPosition(), {-4, -4, 0});
  ExpectNear(parent->GetChild(4)->localPosition(), {4, 0, 2});
}

TEST(ObjectsSortTest, TemplatesCanNameTheLayoutComponents) {
  KodoExtension::Install();
  for (const char* name : {"ObjectsSort", "AutoSizeCamera"}) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->kind, engine::TypeKind::Component);
  }
  const engine::TypeInfo* sort = engine::TypeRegistry::Find("ObjectsSort");
  for (const char* field :
       {"Active", "sortMode", "sortByX", "distanceBetweenX", "sortByZ", "distanceBetweenZ"}) {
    EXPECT_NE(sort->FindField(field), nullptr) << field;
  }
}

}  // namespace
}  // namespace geometry_test
