// The photo of the scenes with a camera button: the camera touch, the picture drawn without the
// settings panel, the camera button and the more-apps button, the file "ImageSave.png" handed to
// the host 0.7 s later, and the message that says whether the photo was saved. Every scene with
// a camera button is played through the same cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/image/Image.h"
#include "overlays/setting_penal.h"
#include "scenes/ActivityFrame.h"
#include "scenes/DressupView.h"
#include "scenes/TractorView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

namespace fs = std::filesystem;

// The scenes with a camera button, each started at once as the level map would open it.
struct CameraScene {
  const char* name;
  std::unique_ptr<Harness> (*start)(acre::HeadlessOptions);
};
const CameraScene kCameraScenes[] = {
    {"DressupView", &startActivity<DressupView>},
    {"TractorView", &startActivity<TractorView>},
};

// The design's places: the camera and more-apps buttons (90 x 90) at the top right, and the
// settings panel's four buttons (80 x 80) along the top left when it is open.
constexpr acre::Vec2 kCamera{844, 708};
constexpr acre::Vec2 kMoreApps{964, 708};
constexpr acre::Vec2 kPanelButtons[] = {{60, 708}, {150, 708}, {240, 708}, {330, 708}};
constexpr const char* kPhoto = "ImageSave.png";
constexpr double kExact = 1e-4;

// A host like the simulated one, but without the gallery method (an older host activity).
class HostWithoutGallery : public acre::HostBackend {
 public:
  explicit HostWithoutGallery(acre::HostBackend& real) : real_(real) {}
  bool call(const acre::HostMethod& method, std::optional<bool> arg) override {
    if (std::string(method.name) == "SaveImageAndroidJNI") return false;
    return real_.call(method, arg);
  }
  void openURL(const std::string& url) override { real_.openURL(url); }
  void messageBox(const std::string& m, const std::string& t) override { real_.messageBox(m, t); }

 private:
  acre::HostBackend& real_;
};

class PhotoTest : public ::testing::TestWithParam<CameraScene> {
 protected:
  void start(acre::HeadlessOptions options) {
    game = GetParam().start(std::move(options));
    game->step();
    ASSERT_NE(frame(), nullptr);
    ASSERT_NE(frame()->cameraButton, nullptr);
    game->advance(1.5);  // the settings panel takes taps from now on
  }
  void SetUp() override {
    acre::HeadlessOptions options;
    options.gl = true;
    start(options);
  }

  ActivityFrame* frame() const { return game->layer<ActivityFrame>(); }
  fs::path photoFile() { return game->engine().files().writablePath() / kPhoto; }

  // The camera touch; the moment of its touch.
  double tapCamera() {
    game->touchDown(kCamera);
    const double touched = game->time();
    game->touchUp(kCamera);
    return touched;
  }
  // Steps until `done`; the seconds since `start` when it came.
  double at(const std::function<bool()>& done, double start, double limit = 5) {
    const double begin = game->time();
    while (!done() && game->time() - begin < limit) game->step();
    return game->time() - start;
  }
  bool played(const std::string& file) const { return game->played(file); }
  int filesWritten() const { return static_cast<int>(game->events("file").size()); }
  // A photo, from the camera touch to the message box.
  void takePhoto() {
    const size_t before = game->events("message").size();
    const double touched = tapCamera();
    at([&] { return game->events("message").size() > before; }, touched);
  }

  // The screen as drawn now, and as drawn without the three nodes the photo leaves out.
  acre::Image screen() { return *game->engine().director().captureFrame(); }
  acre::Image screenWithoutButtons() {
    acre::Node* hidden[] = {frame()->settingsPanel, frame()->cameraButton, frame()->moreAppsButton};
    for (acre::Node* n : hidden) n->setVisible(false);
    acre::Image picture = screen();
    for (acre::Node* n : hidden) n->setVisible(true);
    return picture;
  }

  std::unique_ptr<Harness> game;
};

// The share of the pixels in the box of `size` around the design point `centre` (the whole
// picture without one) whose colour differs by more than a little between two pictures.
double differing(const acre::Image& a, const acre::Image& b, acre::Vec2 centre = {512, 384},
                 acre::Size size = {1024, 768}) {
  int count = 0, total = 0;
  const int x0 = static_cast<int>(centre.x - size.width / 2);
  const int y0 = static_cast<int>(768 - centre.y - size.height / 2);  // rows from the top
  for (int y = y0; y < y0 + size.height; ++y) {
    for (int x = x0; x < x0 + size.width; ++x) {
      if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
      const acre::Color4B p = a.at(x, y), q = b.at(x, y);
      const int diff = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      count += diff > 48;
      ++total;
    }
  }
  return total ? static_cast<double>(count) / total : 0;
}

std::vector<unsigned char> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_P(PhotoTest, TheCameraTouchWritesThePhotoAndTheHostTakesIt) {
  ASSERT_TRUE(game->platform().hasGL());
  game->mark();
  const double touched = tapCamera();
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{"general_click.mp3"});
  // The button's press: to 0.8 over 0.3 s and back to 1 over 0.3 s.
  EXPECT_NEAR(at([&] { return frame()->cameraButton->getScaleX() <= 0.8f; }, touched), 0.3, kExact);
  EXPECT_NEAR(at([&] { return frame()->cameraButton->getNumberOfRunningActions() == 0; }, touched),
              0.6, kExact);
  EXPECT_FLOAT_EQ(frame()->cameraButton->getScaleX(), 1);
  // saveImage at 0.8 s: the camera sound, the texture cache emptied, the picture read at the
  // render of the same frame; the worker writes the file, which is told 0.6 s later.
  EXPECT_NEAR(at([&] { return played("btn_camera.mp3"); }, touched), 0.8, kExact);
  EXPECT_EQ(game->engine().textures().size(), 0u);
  EXPECT_NEAR(at([&] { return !game->events("file").empty(); }, touched), 1.4, kExact);
  const auto files = game->events("file");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].str("name"), kPhoto);
  EXPECT_NEAR(files[0].t - touched, 1.4, kExact);
  EXPECT_TRUE(fs::exists(photoFile()));
  EXPECT_TRUE(game->hostCalls().empty()) << "the host is asked 0.7 s later";
  // photoSave at 1.5 s: the host takes the photo, and the player is told.
  EXPECT_NEAR(at([&] { return !game->hostCalls().empty(); }, touched), 1.5, kExact);
  const auto host = game->events("host");
  ASSERT_EQ(host.size(), 1u);
  EXPECT_EQ(host[0].str("method"), "SaveImageAndroidJNI");
  EXPECT_TRUE(host[0].boolean("arg"));
  EXPECT_TRUE(host[0].boolean("found"));
  const auto messages = game->events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].str("text"), "Photo Save");
  EXPECT_EQ(messages[0].str("title"), "Image Save Successfully!!");
  EXPECT_EQ(frame()->photoTarget, nullptr) << "the picture is released once handed over";
  EXPECT_TRUE(game->errors().empty());
}

// The panel open with its Levels button pulsing, as at the end of an activity: the photo shows
// the scene as the screen does, without the panel and the two buttons.
TEST_P(PhotoTest, ThePhotoShowsTheSceneWithoutTheThreeButtonsEvenWhileOneAnimates) {
  ASSERT_TRUE(game->platform().hasGL());
  frame()->settingsPanel->level_btn_effect();
  game->advance(1);
  const double touched = tapCamera();
  at([&] { return played("btn_camera.mp3"); }, touched);
  ASSERT_GT(frame()->settingsPanel->panelButtons[3]->getNumberOfRunningActions(), 0)
      << "Levels still pulses as the photo is taken";
  const acre::Image withButtons = screen();
  const acre::Image withoutButtons = screenWithoutButtons();
  at([&] { return !game->events("file").empty(); }, touched);  // the worker has written it

  // A PNG of 1024 x 768, 8 bits per channel, red, green, blue and alpha (colour type 6).
  const std::vector<unsigned char> bytes = fileBytes(photoFile());
  ASSERT_GT(bytes.size(), 26u);
  auto be32 = [&](size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
  };
  EXPECT_EQ(be32(16), 1024);
  EXPECT_EQ(be32(20), 768);
  EXPECT_EQ(bytes[24], 8);
  EXPECT_EQ(bytes[25], 6);
  const auto photo = acre::loadPng(photoFile());
  ASSERT_TRUE(photo.has_value());
  // Opaque everywhere: a dimmed icon over the panel leaves no see-through patch in the gallery.
  size_t seeThrough = 0;
  for (size_t i = 3; i < photo->rgba.size(); i += 4) seeThrough += photo->rgba[i] != 255;
  EXPECT_EQ(seeThrough, 0u);

  // The scene as the screen shows it (a frame later: the clouds and the dust have moved a
  // little), and the three nodes left out.
  EXPECT_LT(differing(*photo, withoutButtons), 0.01);
  EXPECT_GT(differing(*photo, withButtons), 0.02);
  std::vector<std::pair<acre::Vec2, acre::Size>> buttons = {{kCamera, {90, 90}},
                                                            {kMoreApps, {90, 90}}};
  for (acre::Vec2 p : kPanelButtons) buttons.push_back({p, {80, 80}});
  for (const auto& [centre, size] : buttons) {
    EXPECT_GT(differing(withButtons, withoutButtons, centre, size), 0.5)
        << "the button at " << centre.x << " shows on the screen";
    EXPECT_LT(differing(*photo, withoutButtons, centre, size), 0.05)
        << "the button at " << centre.x << " is not in the photo";
  }
  // The screen still shows them.
  EXPECT_TRUE(frame()->cameraButton->isVisible());
  EXPECT_TRUE(frame()->moreAppsButton->isVisible());
  EXPECT_TRUE(frame()->settingsPanel->isVisible());
}

// A phone that draws 20, 10 or 4 frames a second: the file is written a few frames after the
// picture is drawn, which may be after the 0.7 s. The photo is still saved, handed to the host
// and said to be saved, once.
TEST_P(PhotoTest, OnSlowFramesThePhotoIsStillSavedAndSaidToBe) {
  ASSERT_TRUE(game->platform().hasGL());
  int photos = 0;
  for (const float frame : {0.05f, 0.1f, 0.25f}) {
    const size_t before = game->events("message").size();
    tapCamera();
    for (int i = 0; i < 100 && game->events("message").size() == before; ++i) {
      game->platform().step(frame);
    }
    ++photos;
    const auto messages = game->events("message");
    ASSERT_EQ(messages.size(), before + 1) << frame << " s a frame";
    EXPECT_EQ(messages.back().str("title"), "Image Save Successfully!!") << frame << " s a frame";
    EXPECT_EQ(filesWritten(), photos) << frame << " s a frame";
    game->advance(1);
  }
  EXPECT_EQ(game->errors(), std::vector<std::string>{});
  const std::vector<std::string> calls = game->hostCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SaveImageAndroidJNI"), 3) << "each handed over";
}

TEST_P(PhotoTest, ASecondPhotoReplacesTheFirst) {
  ASSERT_TRUE(game->platform().hasGL());
  takePhoto();
  const auto first = acre::loadPng(photoFile());
  ASSERT_TRUE(first.has_value());
  // Something new in the scene: a red square in the middle.
  auto square = acre::Sprite::createWithTexture(
      std::make_shared<acre::Texture>("square", acre::Image(100, 100, {255, 0, 0, 255})));
  square->setPosition(512, 384);
  frame()->addChild(std::move(square), 50);
  game->advance(1);
  takePhoto();
  EXPECT_EQ(filesWritten(), 2);
  const auto second = acre::loadPng(photoFile());
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->at(512, 384), (acre::Color4B{255, 0, 0, 255}));
  EXPECT_NE(first->at(512, 384), (acre::Color4B{255, 0, 0, 255}));
  const auto messages = game->events("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].str("title"), "Image Save Successfully!!");
}

// Nothing answers from the camera touch until saveImage: not the camera again, not the settings
// panel, not the back key.
TEST_P(PhotoTest, TouchesAreOffBetweenTheCameraTouchAndSaveImage) {
  game->mark();
  const double touched = tapCamera();
  EXPECT_FALSE(game->engine().events().isEnabled());
  game->advance(0.4);
  game->tap(kCamera);
  game->tap(kPanelButtons[0]);
  game->keyBack();
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{"general_click.mp3"});
  EXPECT_FALSE(frame()->settingsPanel->isOpen);
  EXPECT_NEAR(at([&] { return game->engine().events().isEnabled(); }, touched), 0.8, kExact);
  EXPECT_TRUE(played("btn_camera.mp3"));
  game->advance(2);
  EXPECT_EQ(filesWritten(), 1);
  EXPECT_EQ(game->events("message").size(), 1u);
  EXPECT_EQ(game->sceneName(), GetParam().name) << "the back key did not leave";
}

TEST_P(PhotoTest, AHostWithoutTheGalleryMethodGivesTheFailureMessage) {
  HostWithoutGallery host(game->platform().host());
  game->engine().host().setBackend(host);
  game->mark();
  const double touched = tapCamera();
  EXPECT_NEAR(at([&] { return !game->events("message").empty(); }, touched), 1.5, kExact);
  game->engine().host().setBackend(game->platform().host());
  EXPECT_EQ(filesWritten(), 1) << "the picture was written";
  const auto hostEvents = game->events("host");
  ASSERT_EQ(hostEvents.size(), 1u);
  EXPECT_FALSE(hostEvents[0].boolean("found", true));
  const auto messages = game->events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].str("text"), "Photo Save");
  EXPECT_EQ(messages[0].str("title"), "The photo could not be saved.");
  EXPECT_EQ(game->errors(), std::vector<std::string>{"photo: the host has no SaveImageAndroidJNI; "
                                                     "the photo is not in the gallery"});
}

class UnwritablePhotoTest : public PhotoTest {
 protected:
  void SetUp() override {
    // The writable folder is a plain file: nothing can be written into it.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    blocker = fs::temp_directory_path() / ("acre-photo-" + name);
    std::ofstream(blocker) << "not a folder";
    acre::HeadlessOptions options;
    options.writablePath = blocker / "data";
    start(options);
  }
  void TearDown() override {
    game.reset();
    std::error_code ec;
    fs::remove_all(blocker, ec);
  }
  fs::path blocker;
};

TEST_P(UnwritablePhotoTest, APhotoThatCannotBeWrittenIsNotHandedToTheHostAndSaysSo) {
  game->mark();
  const double touched = tapCamera();
  EXPECT_NEAR(at([&] { return played("btn_camera.mp3"); }, touched), 0.8, kExact);
  EXPECT_NEAR(at([&] { return !game->events("message").empty(); }, touched), 1.5, kExact);
  EXPECT_EQ(filesWritten(), 0);
  EXPECT_TRUE(game->hostCalls().empty()) << "the host would find no photo, or an old one";
  const auto messages = game->events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].str("text"), "Photo Save");
  EXPECT_EQ(messages[0].str("title"), "The photo could not be saved.");
  const auto errors = game->errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("could not write ImageSave.png: ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1], "photo: ImageSave.png was not written; it is not handed to the host");
  EXPECT_TRUE(game->engine().events().isEnabled());
}

std::string sceneName(const ::testing::TestParamInfo<CameraScene>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(CameraScenes, PhotoTest, ::testing::ValuesIn(kCameraScenes), sceneName);
INSTANTIATE_TEST_SUITE_P(CameraScenes, UnwritablePhotoTest, ::testing::ValuesIn(kCameraScenes),
                         sceneName);

}  // namespace
