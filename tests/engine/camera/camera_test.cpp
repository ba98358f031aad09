/*
 * Checks which camera Camera::main() picks as cameras are added, tagged, switched off and
 * destroyed, with every step building on the state the earlier ones left.
 */
#include "engine/camera/camera.h"

#include "camera_fixture.h"

namespace camera_test {
namespace {

engine::Camera* AddCamera(const char* name, const char* tag = "Untagged") {
  engine::SceneObject* o = engine::SceneObject::Create(name);
  o->SetTag(tag);
  return o->AddComponent<engine::Camera>();
}

TEST_F(CameraFixture, MainIsTheEnabledMainCameraTagElseTheFirstEnabled) {
  EXPECT_EQ(engine::Camera::main(), nullptr);
  engine::Camera* first = AddCamera("first");
  engine::Camera* second = AddCamera("second");
  EXPECT_EQ(engine::Camera::main(), first);

  engine::Camera* tagged = AddCamera("tagged", engine::Camera::kMainCameraTag);
  EXPECT_EQ(engine::Camera::main(), tagged);

  tagged->SetEnabled(false);
  EXPECT_EQ(engine::Camera::main(), first);
  first->sceneObject().SetActive(false);
  EXPECT_EQ(engine::Camera::main(), second);

  // Enabled again, so a camera that is the current choice gets destroyed. With second gone too and
  // first's object still inactive, nothing is left to pick.
  tagged->SetEnabled(true);
  engine::SceneObject::DestroyImmediate(&tagged->sceneObject());
  engine::SceneObject::DestroyImmediate(&second->sceneObject());
  EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
}  // namespace camera_test
