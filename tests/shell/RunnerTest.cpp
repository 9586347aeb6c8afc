// The runner against the real game: shots and their contact sheet, and a run that stops when
// the app quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AppDelegate.h"
#include "engine/image/Image.h"
#include "engine/node/Scene.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/runner/Runner.h"

namespace {

namespace fs = std::filesystem;

// Plays short scripts through the runner against the real app and judges each by the files it
// leaves and by the engine's state. The fixture boots the game over a temporary folder, play()
// parses and runs one script to its finish, and the test then reads the shots folder, the journal
// or the director. The platform belongs to the fixture, not to play(), so a second play() in the
// same test carries on the same game with the same journal.
class RunnerTest : public ::testing::Test {
 protected:
  // The test's name is part of the path, so tests of this fixture do not share a folder.
  RunnerTest()
      : dir(fs::temp_directory_path() /
            ("acre-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        platform(options(dir)) {
    fs::create_directories(dir / "shots");
    platform.launch(app);
  }
  ~RunnerTest() override {
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing, which must not happen
    // in a destructor.
    fs::remove_all(dir, ec);
  }
  static acre::HeadlessOptions options(const fs::path& dir) {
    acre::HeadlessOptions o;
    o.writablePath = dir / "data";
    o.gl = true;
    return o;
  }
  void play(const std::string& script) {
    const auto parsed = runner::parseScript(script);
    // A fatal assertion leaves play() alone, not the test that called it. The error text is read
    // only when there is an error.
    ASSERT_FALSE(parsed.error) << parsed.error->text();
    runner::RunnerOptions options;
    options.shotsDir = dir / "shots";
    acre::HeadlessStage stage(platform);
    runner::Runner run(stage, options);
    run.play(parsed.commands);
    run.finish();
  }

  // Declaration order matters: the platform's options are built from dir, and the app must outlive
  // the platform that was launched with it.
  fs::path dir;
  AppDelegate app;
  acre::HeadlessPlatform platform;
};

// The loading screen routes at 6 s and fades for 0.5 s, so 2 s falls inside it and 2 + 4.5 = 6.5 s
// is the title.
TEST_F(RunnerTest, ShotsAreTheFramesOfTheirMomentAndTheSheetHoldsThemAll) {
  ASSERT_TRUE(platform.hasGL());
  play("wait 2\nshot loading\nwait 4.5\nshot title\n");
  const auto loading = acre::loadPng(dir / "shots" / "loading.png");
  const auto title = acre::loadPng(dir / "shots" / "title.png");
  const auto sheet = acre::loadPng(dir / "shots" / "contact-sheet.png");
  ASSERT_TRUE(loading && title && sheet);
  EXPECT_EQ(loading->width, 1024);
  EXPECT_EQ(loading->height, 768);
  EXPECT_NE(loading->rgba, title->rgba);
  // Two thumbnails in one row: a gap at the left edge, then a thumbnail and a gap for each shot.
  EXPECT_EQ(sheet->width, runner::ContactSheet::kGap +
                              2 * (runner::ContactSheet::kThumbWidth + runner::ContactSheet::kGap));
}

TEST_F(RunnerTest, ADumpIsTheSceneTreeOfItsMomentAsText) {
  play("wait 2\ndump loading\nwait 4.5\ndump title\n");
  auto read = [&](const char* name) {
    std::ifstream in(dir / "shots" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string loading = read("loading.txt");
  const std::string title = read("title.txt");
  // rfind with position 0 is a starts-with test: the scene must be the first line of the dump.
  EXPECT_EQ(loading.rfind("Scene z=0", 0), 0u) << loading;
  EXPECT_NE(loading.find("\n  LoadingScreen z=0"), std::string::npos) << loading;
  EXPECT_NE(loading.find("Sprite \"Loading_Landscape_Title.png\" z=2"), std::string::npos);
  EXPECT_NE(title.find("\n  MainScreen z=0"), std::string::npos) << title;
  // The title's Play button at its place on the title screen.
  EXPECT_NE(title.find("Sprite \"MainScreen_PlayBtn.png\" z=0 pos=(521,515)"), std::string::npos);
  // Dumps are text beside the shots, not pictures: the contact sheet has nothing to show.
  EXPECT_FALSE(fs::exists(dir / "shots" / "contact-sheet.png"));
}

TEST_F(RunnerTest, APhotoIsKeptWithTheShotsAsTheGameWroteIt) {
  // No photo yet: one error line, nothing kept.
  play("wait 1\nphoto none\n");
  EXPECT_FALSE(fs::exists(dir / "shots" / "none.png"));
  const auto errors = platform.engine().journal().eventsOf("error");
  // Fatal, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].str("msg").rfind("photo none: no photo to keep in ", 0), 0u);

  // A photo in the writable folder, as the game writes it.
  acre::Image picture(1024, 768, {10, 20, 30, 255});
  ASSERT_TRUE(acre::savePng(dir / "data" / "ImageSave.png", picture));
  play("photo first\n");
  auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Comparing bytes rather than pixels shows that the file was kept as it is, not encoded again.
  EXPECT_EQ(bytes(dir / "shots" / "first.png"), bytes(dir / "data" / "ImageSave.png"));
  EXPECT_TRUE(fs::exists(dir / "shots" / "contact-sheet.png"));
  // The journal spans both scripts, so a count still at 1 means the second photo added no error.
  EXPECT_EQ(platform.engine().journal().eventsOf("error").size(), 1u);
}

TEST_F(RunnerTest, WhenTheAppQuitsTheRestOfTheScriptIsNotPlayed) {
  play("wait 6.5\nkey back\nwait 5\nshot after\n");
  EXPECT_TRUE(platform.engine().director().hasEnded());
  // The back key comes at 6.5 s. Had the following wait been played, the clock would stand near
  // 11.5 s.
  EXPECT_LT(platform.engine().director().time(), 7);
  EXPECT_FALSE(fs::exists(dir / "shots" / "after.png"));
  EXPECT_FALSE(fs::exists(dir / "shots" / "contact-sheet.png"));
}

// Numbered fingers are touches of their own: on the title screen a second finger on Play is not
// heard while the first rests on the grass; once the first has lifted, the next finger down plays.
TEST_F(RunnerTest, NumberedFingersAreTouchesOfTheirOwn) {
  auto scenes = [&] { return platform.engine().journal().eventsOf("scene").size(); };
  play("wait 6.5\ndown 100 100\ndown 521 515 2\nmove 530 520 2\nup 530 520 2\nwait 2\n");
  const size_t title = scenes();
  EXPECT_EQ(platform.engine().director().getRunningScene()->layerName(), "MainScreen");
  play("up 100 100\ndown 521 515 3\nup 521 515 3\nwait 2\n");
  EXPECT_GT(scenes(), title);
  EXPECT_EQ(platform.engine().director().getRunningScene()->layerName(), "LoadingScreen");
}

}  // namespace
