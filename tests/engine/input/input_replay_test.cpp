/*
 * Checks that input recorded to a file of JSON lines and replayed later has the same effect on the
 * same frames, and that damaged or oversized files are refused. Probe components write what they
 * saw into a log stamped with frame numbers, so a recorded run and a replayed run can be compared
 * as lists of strings. In both runs input is fed between frames and belongs to the next one, so
 * delivery has to come before each Frame call. The other tests write files by hand and look at the
 * error text, the event counts and the log output of the replayer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_replayer.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// Writes down, per frame tick, the pointer events that reached it since the last tick and the
// keyboard edges that tick sees, so two runs can be compared frame by frame.
class Probe final : public Component,
                    public IPointerDownHandler,
                    public IDragHandler,
                    public IPointerUpHandler {
 public:
  std::vector<std::string> log;
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  // Pointer events wait in pending_ and get the number of the tick that drains them. Within one
  // frame they are logged in arrival order, and the keyboard edges come after them whatever order
  // the input was fed in.
  void FrameTick() override {
    const std::string f = std::to_string(Time::frameCount()) + " ";
    for (auto& p : pending_) log.push_back(f + p);
    pending_.clear();
    if (Keyboard::GetKeyDown(Key::Space)) log.push_back(f + "space down");
    if (Keyboard::GetKeyUp(Key::Space)) log.push_back(f + "space up");
  }

 private:
  void Note(const char* what, const PointerEventData& e) {
    // std::to_string gives six decimals, so a press of pointer 0 at (350, 630) reads "down0
    // 350.000000,630.000000".
    pending_.push_back(std::string(what) + std::to_string(e.pointerId) + " " + std::to_string(e.position.x) +
                       "," + std::to_string(e.position.y));
  }
  std::vector<std::string> pending_;
};

// CTest runs each test in its own process, several at once: keep their files apart.
std::string TempPath(const std::string& name) {
  // The test info is null outside a running test. The fixture's path member can call this because
  // gtest sets the current test before it constructs the fixture.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + "vl_input_" + std::to_string(::getpid()) + "_" + info->name() + "_" + name;
}

// The temporary stream closes at the end of the statement, so the text is on disk before a Load
// that follows.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class InputReplayTest : public ::testing::Test {
 protected:
  // The result is ignored, since a test that writes no file leaves nothing to remove.
  void TearDown() override { std::remove(path.c_str()); }
  std::string path = TempPath("replay.jsonl");
};

// A fresh scene with a probe on a 200 x 200 button at (360, 640).
struct Stage : UiTest {
  Probe* probe = nullptr;
  Stage() {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* pad = Make(*canvas, "Pad", {0, 0}, {360, 640}, {200, 200});
    probe = pad->sceneObject().AddComponent<Probe>();
  }
  // TestBody is pure virtual in gtest's base class. The empty override lets a test build a Stage
  // as a plain local object.
  void TestBody() override {}
  void Frame() { rt_.Frame(1.0f / 60); }
};

// The first stage lives in its own block and is gone before the second is built, so the replay
// starts from a new scene with nothing left over. Only the file and the copied log pass from one
// run to the other.
TEST_F(InputReplayTest, RecordedSessionReplaysTheSameEventsOnTheSameFrames) {
  std::vector<std::string> recorded;
  {
    Stage s;
    InputRecorder rec;
    ASSERT_TRUE(rec.Open(path));
    // Frame 1 runs with no input, so the first events are recorded for frame 2.
    s.Frame();
    rec.RecordPointerDown(0, {350, 630});
    rec.RecordKeyPress(Key::Space);
    s.Frame();
    s.Frame();  // a frame with no input
    rec.RecordPointerMove(0, {400.25f, 660.5f});
    s.Frame();
    // A move and a release before the same frame must both arrive, in this order: a drag and then
    // an up, both on frame 5.
    rec.RecordPointerMove(0, {420, 700});
    rec.RecordPointerUp(0, {420, 700});
    rec.RecordKeyRelease(Key::Space);
    s.Frame();
    s.Frame();
    // One line for each of the six Record calls. Frames without input add none.
    EXPECT_EQ(rec.lineCount(), 6);
    recorded = s.probe->log;
  }
  const std::vector<std::string> seen{"2 down0 350.000000,630.000000", "2 space down",
                                      "4 drag0 400.250000,660.500000", "5 drag0 420.000000,700.000000",
                                      "5 up0 420.000000,700.000000",   "5 space up"};
  ASSERT_EQ(recorded, seen) << "input fed between frames belongs to the frame that follows";

  Stage s;
  InputReplayer replay;
  std::string error;
  ASSERT_TRUE(replay.Load(path, error)) << error;
  EXPECT_EQ(replay.eventCount(), 6u);
  EXPECT_EQ(replay.lastFrame(), 5u);
  for (int i = 0; i < 6; ++i) {
    // Has to come before Frame, just as the recording was fed. Delivering afterwards would move
    // each event one frame later.
    replay.DeliverUpcoming();
    s.Frame();
  }
  EXPECT_TRUE(replay.finished());
  EXPECT_EQ(s.probe->log, recorded);
}

// Sends one event of each listed type through its text form and back. Each one sets the fields
// that its type uses, so a field lost on the way shows as a difference.
TEST_F(InputReplayTest, EveryEventKindSurvivesItsLine) {
  std::vector<InputEvent> events(16);
  events[0].type = InputEventType::KeyPress, events[0].key = Key::F12;
  events[1].type = InputEventType::KeyRelease, events[1].key = Key::Alpha7;
  // 0.1f, like the 1/3 below, has no exact binary form, so it shows whether enough digits are
  // written to get the same float back.
  events[2].type = InputEventType::PointerDown, events[2].finger = 3, events[2].position = {0.1f, 1e6f};
  events[3].type = InputEventType::PointerMove, events[3].position = {-2.5f, 1.0f / 3};
  events[4].type = InputEventType::PointerUp, events[4].finger = 1;
  events[5].type = InputEventType::CancelPointers;
  // Text beyond ASCII, quotes and a line break. The break has to be escaped, because the file
  // holds one event per line.
  events[6].type = InputEventType::Text, events[6].text = "连接 \"x\"\n";
  events[7].type = InputEventType::TextKey, events[7].textKey = TextKey::Backspace;
  events[8].type = InputEventType::MousePress, events[8].button = MouseButton::Right;
  events[9].type = InputEventType::MouseRelease, events[9].button = MouseButton::Middle;
  events[10].type = InputEventType::FocusChanged, events[10].state = false;
  events[11].type = InputEventType::PauseChanged, events[11].state = true;
  events[12].type = InputEventType::GamepadPress, events[12].padButton = GamepadButton::Start;
  events[13].type = InputEventType::GamepadRelease, events[13].padButton = GamepadButton::North;
  events[14].type = InputEventType::GamepadAxis, events[14].padAxis = GamepadAxis::LeftY,
  events[14].value = -0.37f;
  events[15].type = InputEventType::Scroll, events[15].position = {12.5f, 640}, events[15].value = -1.25f;
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Frames 10 to 25. Frame 0 would not do, since the parser refuses it.
    events[i].frame = 10 + i;
    // Goes through dump and parse, so the written text is tested and not just the object in
    // memory.
    const nlohmann::json line = nlohmann::json::parse(events[i].ToJson().dump());
    std::string error;
    auto back = InputEvent::FromJson(line, error);
    ASSERT_TRUE(back) << error;
    // Comparing JSON alone would miss a field that ToJson leaves out, as both sides would lack it.
    // The direct comparisons below cover that.
    EXPECT_EQ(back->ToJson(), events[i].ToJson());
    EXPECT_EQ(back->position, events[i].position) << "floats replay bit for bit";
    EXPECT_EQ(back->button, events[i].button);
    EXPECT_EQ(back->state, events[i].state);
    EXPECT_EQ(back->padButton, events[i].padButton);
    EXPECT_EQ(back->padAxis, events[i].padAxis);
    EXPECT_EQ(back->value, events[i].value) << "stick positions replay bit for bit";
  }
}

TEST_F(InputReplayTest, BadLineIsRefusedWithItsNumber) {
  const std::string good = R"({"frame":1,"type":"key_press","key":"Space"})";
  // Each reason is a piece of the expected message. Some cases look alike but fail at different
  // stages: 1e400 does not fit a double, so the JSON parser rejects it, while 1e300 parses and is
  // then refused as a screen position. 4294967296 is 2 to the 32nd and would become finger 0 if
  // cut to 32 bits.
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"{frame: 2", "not valid JSON"},
      {R"({"frame":2,"type":"jump"})", "unknown type"},
      {R"({"frame":2,"type":"key_press","key":"Spacebar"})", "unknown key"},
      {R"({"frame":2,"type":"pointer_down","finger":0,"x":5})", "\"y\""},
      {R"({"frame":2,"type":"pointer_up","finger":0.5,"x":5,"y":5})", "finger"},
      {R"({"frame":0,"type":"cancel_pointers"})", "frame"},
      {R"({"type":"cancel_pointers"})", "frame"},
      {R"({"frame":2,"type":"text_key","key":"Tab"})", "text key"},
      {R"([1,2])", "not a JSON object"},
      {R"({"frame":2,"type":"mouse_press","button":"Back"})", "unknown mouse button"},
      {R"({"frame":2,"type":"mouse_release"})", "\"button\""},
      {R"({"frame":2,"type":"pause_changed","paused":1})", "\"paused\""},
      {R"({"frame":2,"type":"focus_changed","paused":true})", "\"focused\""},
      {R"({"frame":2,"type":"gamepad_press","button":"Left"})", "unknown gamepad button"},
      {R"({"frame":2,"type":"gamepad_axis","axis":"RightX","value":0.5})", "unknown gamepad axis"},
      {R"({"frame":2,"type":"gamepad_axis","axis":"LeftX","value":1.5})", "stick position"},
      {R"({"frame":2,"type":"gamepad_axis","axis":"LeftX"})", "\"value\""},
      {R"({"frame":2,"type":"scroll","finger":0,"x":5,"y":5})", "\"value\""},
      {R"({"frame":2,"type":"scroll","finger":0,"x":5,"y":5,"value":1e9})", "wheel step"},
      // Whole numbers beyond int range must not wrap into a finger, and no finger id is negative.
      {R"({"frame":2,"type":"pointer_down","finger":4294967296,"x":5,"y":5})", "\"finger\" is not"},
      {R"({"frame":2,"type":"pointer_down","finger":-1,"x":5,"y":5})", "\"finger\" is not"},
      {R"({"frame":2,"type":"pointer_down","finger":256,"x":5,"y":5})", "\"finger\" is not"},
      {R"({"frame":2,"type":"pointer_move","finger":0,"x":1e300,"y":5})", "\"x\" is not a screen position"},
      {R"({"frame":2,"type":"pointer_up","finger":0,"x":5,"y":-3e38})", "\"y\" is not a screen position"},
      {R"({"frame":2,"type":"pointer_up","finger":0,"x":1e400,"y":5})", "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line is the third because the blank line counts towards the number. The good line
    // before it must not survive the failure, hence the event count of 0 below.
    WriteFile(path, good + "\n\n" + c.line + "\n" + good + "\n");
    InputReplayer replay;
    std::string error;
    EXPECT_FALSE(replay.Load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(replay.eventCount(), 0u);
  }
  // Frames must not go backwards.
  WriteFile(path, R"({"frame":4,"type":"cancel_pointers"})"
                  "\n"
                  R"({"frame":3,"type":"cancel_pointers"})"
                  "\n");
  // Frame 3 after frame 4 is refused at the second line, where the order breaks.
  InputReplayer replay;
  std::string error;
  EXPECT_FALSE(replay.Load(path, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;

  // The error string still holds the previous message, so finding this name in it shows that Load
  // wrote a new one.
  EXPECT_FALSE(replay.Load(TempPath("missing.jsonl"), error));
  EXPECT_NE(error.find("missing.jsonl"), std::string::npos) << error;
}

TEST_F(InputReplayTest, OversizedFilesLinesAndFramesAreRefused) {
  // Loads whatever is at path at the time of the call. It expects a refusal that names the file
  // and the reason and keeps no events, even when good lines came first.
  const auto refused = [&](const std::string& why) {
    InputReplayer replay;
    std::string error;
    EXPECT_FALSE(replay.Load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(why), std::string::npos) << error;
    EXPECT_EQ(replay.eventCount(), 0u);
  };
  const std::string good = R"({"frame":2,"type":"key_press","key":"Space"})";
  {
    SCOPED_TRACE("a file past the limit, refused from its size (sparse: nothing to read)");
    WriteFile(path, good + "\n");
    // One byte over the limit. Growing the file this way avoids writing 32 MiB.
    std::filesystem::resize_file(path, InputReplayer::kMaxFileBytes + 1);
    refused("larger than 32 MiB");
  }
  {
    SCOPED_TRACE("one line past the limit");
    // The text alone is as long as a whole line may be, so the JSON around it takes the line over
    // the limit.
    const std::string text(InputReplayer::kMaxLineBytes, 'a');
    WriteFile(path, good + "\n" + R"({"frame":2,"type":"text","text":")" + text + "\"}\n");
    refused("line 2: longer than 65536 bytes");
  }
  {
    SCOPED_TRACE("too many events on one frame");
    std::string lines;
    for (std::size_t i = 0; i <= InputReplayer::kMaxEventsPerFrame; ++i) lines += good + "\n";
    WriteFile(path, lines);
    refused("line 4097: more than 4096 events on frame 2");
  }
  // At the limits, and without a line break at the end.
  std::string lines(InputReplayer::kMaxLineBytes - good.size(), ' ');
  // The spaces pad the first line to exactly the longest length allowed. JSON permits whitespace
  // before a value, so the line stays valid.
  lines += good;
  // Starts at 1 because the padded line is already the first event, which makes exactly 4096 on
  // frame 2.
  for (std::size_t i = 1; i < InputReplayer::kMaxEventsPerFrame; ++i) lines += "\n" + good;
  // Lies on frame 3, so it does not count towards the full frame 2. Finger 255 is the highest
  // accepted, as 256 is refused in the table above.
  lines += "\n" + std::string(R"({"frame":3,"type":"pointer_down","finger":255,"x":-1e7,"y":1e7})");
  WriteFile(path, lines);
  InputReplayer replay;
  std::string error;
  EXPECT_TRUE(replay.Load(path, error)) << error;
  EXPECT_EQ(replay.eventCount(), InputReplayer::kMaxEventsPerFrame + 1);
}

TEST_F(InputReplayTest, ReportsRunningOutOnceAndCatchesUpLateFrames) {
  WriteFile(path, R"({"frame":2,"type":"key_press","key":"A"})"
                  "\n"
                  R"({"frame":3,"type":"key_release","key":"A"})"
                  "\n");
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  // The keyboard state belongs to the current runtime. Without one the key would read as up
  // whatever was delivered.
  Runtime rt;
  InputReplayer replay;
  std::string error;
  ASSERT_TRUE(replay.Load(path, error)) << error;
  EXPECT_EQ(replay.DeliverFrame(1), 0);
  EXPECT_FALSE(replay.finished());
  // Both events are overdue by frame 5. They go out in one call, and each is reported as late.
  EXPECT_EQ(replay.DeliverFrame(5), 2) << "late events still go out, in order";
  // The press on frame 2 went out before the release on frame 3. The other way round, A would stay
  // held.
  EXPECT_FALSE(Keyboard::GetKey(Key::A));
  EXPECT_TRUE(replay.finished());
  // A second call after the end, to show that running out is not reported again.
  replay.DeliverFrame(6);
  Log::RemoveSink(sink);
  int ranOut = 0, late = 0;
  for (const auto& l : lines) {
    // The comparison adds 1 for a line that contains the phrase and 0 otherwise.
    ranOut += l.find("ran out") != std::string::npos;
    late += l.find("late") != std::string::npos;
  }
  EXPECT_EQ(ranOut, 1);
  EXPECT_EQ(late, 2);
}

// Mouse buttons and the app's focus and pause, as a frame tick sees them.
class AppProbe final : public Component {
 public:
  std::vector<std::string> log;
  // Focus and pause arrive through subscriptions as they happen, while the mouse buttons are
  // polled in the tick. The two therefore get different stamps for input fed at the same moment.
  void OnCreate() override {
    Application::OnFocusChanged.Subscribe(this, [this](bool v) { Note(v ? "focus" : "blur"); });
    Application::OnPauseChanged.Subscribe(this, [this](bool v) { Note(v ? "pause" : "resume"); });
  }
  void FrameTick() override {
    if (Mouse::GetButtonDown(MouseButton::Right)) Note("right down");
    if (Mouse::GetButtonUp(MouseButton::Right)) Note("right up");
  }

 private:
  // Stamped with the frame that last ran: app events are delivered between frames.
  void Note(const char* what) { log.push_back(std::to_string(Time::frameCount()) + " " + what); }
};

TEST_F(InputReplayTest, MouseFocusAndPauseReplayOntoTheSameFrames) {
  std::vector<std::string> recorded;
  {
    Runtime rt;
    auto* probe = SceneObject::Create("probe")->AddComponent<AppProbe>();
    InputRecorder rec;
    ASSERT_TRUE(rec.Open(path));
    rt.Frame(1.0f / 60);
    rec.RecordMousePress(MouseButton::Right);
    rt.Frame(1.0f / 60);
    // Fed after frame 2, so the focus and pause changes are noted at once with a 2. The mouse
    // release fed with them is first seen by the next tick and is noted with a 3.
    rec.RecordFocusChanged(false);
    rec.RecordPauseChanged(true);
    rec.RecordMouseRelease(MouseButton::Right);
    rt.Frame(1.0f / 60);
    rec.RecordPauseChanged(false);
    rec.RecordFocusChanged(true);
    rt.Frame(1.0f / 60);
    EXPECT_EQ(rec.lineCount(), 6);
    recorded = probe->log;
  }
  const std::vector<std::string> seen{"2 right down", "2 blur",   "2 pause",
                                      "3 right up",   "3 resume", "3 focus"};
  ASSERT_EQ(recorded, seen);

  Runtime rt;
  auto* probe = SceneObject::Create("probe")->AddComponent<AppProbe>();
  InputReplayer replay;
  std::string error;
  ASSERT_TRUE(replay.Load(path, error)) << error;
  for (int i = 0; i < 4; ++i) {
    // The replay also has to deliver between frames. Inside a frame, the focus and pause notes
    // would carry a different number from the recording.
    replay.DeliverUpcoming();
    rt.Frame(1.0f / 60);
  }
  EXPECT_TRUE(replay.finished());
  EXPECT_EQ(probe->log, recorded);
  // The last recorded events resumed the app and gave the focus back, so the replay must end in
  // that state too.
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
}

}  // namespace
}  // namespace ui_test
