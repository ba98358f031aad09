/*
 * Checks the screen ratio helpers of CameraExtension and the AutoSizeCamera component that applies
 * them to a camera. Tests set a screen size first, then create the camera, because the fit is
 * worked out once when the component is created. The results are compared with the camera's
 * authored size and field of view, which the component keeps as defaults.
 */
#include "kodo/geometry/camera_extension.h"

#include "engine/platform/screen.h"
#include "geometry_fixture.h"
#include "kodo/geometry/auto_size_camera.h"

namespace geometry_test {
namespace {

using KodoExtension::AutoSizeCamera;
using KodoExtension::AutoSizeMatchType;
using KodoExtension::CameraExtension;

class CameraExtensionTest : public GeometryFixture {
 protected:
  // The screen size is set through static calls and outlasts a test, so it is reset on both sides.
  CameraExtensionTest() { engine::Screen::Reset(); }
  ~CameraExtensionTest() override { engine::Screen::Reset(); }

  /// A camera with ortho size 5 and 60 degrees and its fit, built off the scene so the fit is set up
  /// before it is created.
  AutoSizeCamera* FittedCamera(AutoSizeMatchType match, engine::Vector2 reference = {1920, 1080}) {
    std::unique_ptr<engine::SceneObject> o = engine::SceneObject::CreatePrototype("cam");
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    cam->fieldOfView = 60;
    auto* fit = o->AddComponent<AutoSizeCamera>();
    fit->matchType = match;
    fit->defaultScreen = reference;
    // Ownership moves to the scene, but the object itself stays where it is, so fit remains valid.
    // Adding it runs the creation step, so the match type and reference must be set by now.
    engine::SceneObject::AddToScene(std::move(o), nullptr);
    return fit;
  }
};

// Width divides width by height, Height the other way round. For 2400 x 1080 against 1920 x 1080,
// Width gives 2.222 / 1.778 = 1.25 and Height gives 0.45 / 0.5625 = 0.8.
TEST_F(CameraExtensionTest, RatiosOfScreenAndReference) {
  engine::Screen::SetSize(2400, 1080);
  struct Case {
    AutoSizeMatchType match;
    float current, reference;
  };
  for (const Case& c : {Case{AutoSizeMatchType::Width, 2400.0f / 1080, 1920.0f / 1080},
                        Case{AutoSizeMatchType::Height, 1080.0f / 2400, 1080.0f / 1920}}) {
    EXPECT_FLOAT_EQ(CameraExtension::GetCurrentRatio(c.match), c.current);
    EXPECT_FLOAT_EQ(CameraExtension::GetDefaultRatio(c.match, {1920, 1080}), c.reference);
    EXPECT_FLOAT_EQ(CameraExtension::GetSizeRatioByScreen(c.match, {1920, 1080}), c.current / c.reference);
  }
  engine::Camera cam;
  cam.orthographicSize = 3;
  // The orthographic size is half the view height: 3 gives a height of 6 and a width of 6 * 2.222
  // = 13.33.
  ExpectNear(CameraExtension::GetSize(cam), {6 * 2400.0f / 1080, 6});
}

TEST_F(CameraExtensionTest, AutoSizeScalesSizeAndFieldOfViewOnce) {
  engine::Screen::SetSize(2400, 1080);  // 20:9, wider than the 16:9 reference by 1.25
  struct Case {
    AutoSizeMatchType match;
    float ratio;
  };
  // Width takes the size from 5 to 6.25 and the field of view from 60 to 75; Height takes them to
  // 4 and 48.
  for (const Case& c : {Case{AutoSizeMatchType::Width, 1.25f}, Case{AutoSizeMatchType::Height, 0.8f}}) {
    AutoSizeCamera* fit = FittedCamera(c.match);
    engine::Camera* cam = fit->camera();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5 * c.ratio);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60 * c.ratio);
    EXPECT_FLOAT_EQ(fit->defaultOrthographicSize(), 5);
    EXPECT_FLOAT_EQ(fit->defaultFieldOfView(), 60);
  }
  EXPECT_TRUE(log.Empty());
}

// A reference width of 0 gives a reference ratio of 0, which cannot be divided by, so the fit is
// skipped and the field of view stays at 60.
TEST_F(CameraExtensionTest, BadSetUpIsLoggedAndLeavesTheCamera) {
  engine::Screen::SetSize(2400, 1080);
  AutoSizeCamera* fit = FittedCamera(AutoSizeMatchType::Width, {0, 1080});
  EXPECT_FLOAT_EQ(fit->camera()->fieldOfView, 60);
  EXPECT_TRUE(log.HasError({"reference screen", "0.0"}));

  engine::SceneObject::Create("no camera")->AddComponent<AutoSizeCamera>();
  // The second text is the object's name, the third part of the message; they differ only in the
  // capital letter.
  EXPECT_TRUE(log.HasError({"AutoSizeCamera", "no camera", "no Camera"}));
}

}  // namespace
}  // namespace geometry_test
