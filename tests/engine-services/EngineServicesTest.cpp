// The services inside a running engine: log lines in the journal, particle systems that run
// from creation and follow the engine's seed, and render targets drawn and saved.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/image/Image.h"
#include "engine/node/Layer.h"
#include "engine/node/RenderTarget.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "tests/engine-services/ServiceTestSupport.h"

namespace acre {
namespace {

using testing::TempDir;

constexpr float kFrame = 1.0f / 60;

// Lifespan is 1 with a variance of 0.3, so the shortest life is about 0.7 seconds, and the speed
// reaches at most about 250 a second. The tests below choose their frame counts and tolerances to
// suit these values.
const char* kSpray =
    "<plist version=\"1.0\"><dict>"
    "<key>maxParticles</key><integer>60</integer>"
    "<key>duration</key><real>-1</real>"
    "<key>particleLifespan</key><real>1</real>"
    "<key>particleLifespanVariance</key><real>0.3</real>"
    "<key>angle</key><real>90</real><key>angleVariance</key><real>60</real>"
    "<key>speed</key><real>200</real><key>speedVariance</key><real>50</real>"
    "<key>gravityy</key><real>-150</real>"
    "<key>startParticleSize</key><real>12</real>"
    "<key>finishParticleSize</key><real>2</real>"
    "<key>textureFileName</key><string>particle_dot.png</string>"
    "</dict></plist>";

// Remembers what it was asked to draw into textures.
class RecordingRenderer final : public Renderer {
 public:
  void setSurfaceSize(int, int) override {}
  void drawScreen(const DrawList&) override {}
  std::optional<Image> readScreen() override { return Image(1024, 768); }
  // Keeps the target's address but a copy of the list. The copy lets a test look at an earlier
  // drawing after the next one has begun.
  void drawToTexture(const Texture& target, const DrawList& list, bool clearFirst) override {
    targets.push_back(&target);
    lists.push_back(list);
    clears.push_back(clearFirst);
  }
  std::optional<Image> readTexture(const Texture& target) override {
    // Transparent except for one red pixel, so a test can tell from the place of that pixel
    // whether the rows were turned over on saving.
    Image image(target.width(), target.height(), {0, 0, 0, 0});
    image.set(0, 0, {255, 0, 0, 255});  // the first stored row is the bottom of the picture
    return image;
  }
  int drawCallsLastFrame() const override { return 0; }

  // These three grow together: the same index in each describes the same drawing. The pointers
  // serve for comparing identity and are valid only while the texture lives.
  std::vector<const Texture*> targets;
  std::vector<DrawList> lists;
  std::vector<bool> clears;
};

// A stored row's colour in the banded target below: its row number, in red and green.
Color4B rowColour(int storedRow) {
  // One byte would repeat after 256 rows, so the row is split over two channels. Row 1199 is 4 *
  // 256 + 175 and gives red 175, green 4.
  return {static_cast<uint8_t>(storedRow & 0xff), static_cast<uint8_t>(storedRow >> 8), 90, 255};
}

// Reads targets only in bands, each stored row in its own colour, and remembers each read.
class BandRenderer final : public Renderer {
 public:
  // Keeps a reference, so the director has to outlive this renderer. It is asked for the frame
  // number at each read.
  explicit BandRenderer(const Director& director) : director_(director) {}
  void setSurfaceSize(int, int) override {}
  void drawScreen(const DrawList&) override {}
  std::optional<Image> readScreen() override { return Image(1024, 768); }
  void drawToTexture(const Texture&, const DrawList&, bool) override {}
  // A whole-texture read yields nothing here, so a save can succeed only by reading bands.
  std::optional<Image> readTexture(const Texture&) override { return std::nullopt; }
  std::optional<Image> readTextureRows(const Texture& target, int firstRow, int rowCount) override {
    // Noted before the failure check below, so a failing read counts as well: with failAtRead 3
    // the list ends with three entries.
    reads.push_back({director_.frameCount(), firstRow, rowCount});
    if (failAtRead == static_cast<int>(reads.size())) return std::nullopt;
    Image band(target.width(), rowCount);
    for (int y = 0; y < rowCount; ++y) {
      // Rows inside a band start at 0, but the colour uses the row in the whole target. Row 2 of a
      // band that starts at 640 gets the colour of row 642.
      for (int x = 0; x < target.width(); ++x) band.set(x, y, rowColour(firstRow + y));
    }
    return band;
  }
  int drawCallsLastFrame() const override { return 0; }

  struct Read {
    uint64_t frame;
    int firstRow, rowCount;
  };
  std::vector<Read> reads;
  int failAtRead = 0;  // the read (from 1) that fails; 0: none

 private:
  const Director& director_;
};

class EngineServicesTest : public ::testing::Test {
 protected:
  // The spray's texture is named inside the plist, so both files go into the same asset folder.
  // The writable folder is made here too, before any engine is configured with it.
  void SetUp() override {
    dir.write("assets/spray.plist", kSpray);
    ASSERT_TRUE(
        savePng(dir.path() / "assets" / "particle_dot.png", Image(4, 4, {255, 255, 255, 255})));
    ASSERT_TRUE(savePng(dir.path() / "assets" / "box.png", Image(40, 20, {0, 0, 255, 255})));
    std::filesystem::create_directories(dir.path() / "writable");
  }
  EngineConfig config(uint32_t seed = 5489u) {
    return EngineConfig{.assetPaths = {dir.path() / "assets"},
                        .writablePath = dir.path() / "writable",
                        .seed = seed};
  }
  // A running scene whose layer holds a spray at (500, 300); the positions after `frames`.
  std::vector<Vec2> sprayAfter(Engine& engine, int frames, ParticleSystem** out = nullptr) {
    // The scene is handed over to the director further down, while the layer and spray are kept as
    // plain pointers to nodes it owns. A caller that takes the spray through `out` may use it only
    // while that scene lives.
    auto scene = Scene::create();
    Layer* layer = scene->addChild(Layer::create());
    ParticleSystem* spray = layer->addChild(ParticleSystem::create("spray.plist"));
    spray->setPosition(500, 300);
    engine.director().runWithScene(std::move(scene));
    for (int i = 0; i < frames; ++i) engine.director().step(kFrame);
    if (out) *out = spray;
    // Draws the spray straight into a local list, so no renderer has to be set for the positions
    // to be read.
    DrawList list;
    DrawContext ctx{list};
    spray->draw(ctx, spray->nodeToWorldTransform());
    std::vector<Vec2> centres;
    // Takes the first corner of each quad, which lies off the particle's middle by about half its
    // size. That is close enough for the range check and exact enough to compare two runs.
    for (const Quad& q : list.quads()) centres.push_back({q.v[0].x, q.v[0].y});
    return centres;
  }
  TempDir dir;
};

TEST_F(EngineServicesTest, LogLinesGoToTheJournalAndTheSink) {
  std::vector<std::string> sunk;
  // The lambda holds `sunk` by reference, so it has to be taken out again before the test returns.
  setLogSink([&](const std::string& tag, const std::string& msg, bool isError) {
    sunk.push_back(tag + "|" + msg + (isError ? "|error" : ""));
  });
  debugLog("main", "outside any engine");  // to the sink only
  {
    // While this engine lives, each line goes to both the journal and the sink. The inner block
    // ends it before the sink is removed.
    Engine engine(config());
    engine.journal().setTime(0.5);
    debugLog("main", "applicationDidFinishLaunching");
    logError("missing sound: x.mp3");
    // Two and not three: the line logged before the engine existed went to the sink alone.
    ASSERT_EQ(engine.journal().events().size(), 2u);
    EXPECT_EQ(engine.journal().events()[0].toJson(),
              R"({"t":0.500,"ev":"log","tag":"main","msg":"applicationDidFinishLaunching"})");
    // An error has its own event kind and no tag in the journal, whereas the sink receives it
    // under the tag "error" with isError set.
    EXPECT_EQ(engine.journal().events()[1].toJson(),
              R"({"t":0.500,"ev":"error","msg":"missing sound: x.mp3"})");
  }
  // Drops the lambda before `sunk` goes out of scope; a later log line would otherwise write into
  // a dead vector.
  setLogSink(nullptr);
  EXPECT_EQ(sunk, (std::vector<std::string>{"main|outside any engine",
                                            "main|applicationDidFinishLaunching",
                                            "error|missing sound: x.mp3|error"}));
}

TEST_F(EngineServicesTest, TheDefaultSinkWritesOneLinePerMessageToStderr) {
  ::testing::internal::CaptureStderr();
  debugLog("main", "hello");
  logError("missing picture: a.png");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "main: hello\nerror: missing picture: a.png\n");
}

TEST_F(EngineServicesTest, AParticleSystemRunsFromCreationInItsScene) {
  Engine engine(config());
  ParticleSystem* spray = nullptr;
  // Thirty frames are half a second, less than the shortest lifespan, so no particle should have
  // died yet. At 250 a second one moves at most about 125 sideways, well inside the tolerance of
  // 250 used below.
  const auto positions = sprayAfter(engine, 30, &spray);
  EXPECT_TRUE(spray->isUpdateScheduled());
  EXPECT_GT(spray->getParticleCount(), 20);
  // One quad is drawn for each live particle.
  EXPECT_EQ(static_cast<int>(positions.size()), spray->getParticleCount());
  // Asking the cache for the same name gives back the very texture the spray uses, not a second
  // copy.
  EXPECT_EQ(spray->getTexture(), engine.textures().addImage("particle_dot.png"));
  // Drawn in the world around the emitter's position.
  for (Vec2 p : positions) EXPECT_NEAR(p.x, 500, 250);
}

// Each engine lives in its own block, so it is gone before the next one starts, and every run
// begins afresh from its seed.
TEST_F(EngineServicesTest, ParticlesFollowTheEngineSeed) {
  std::vector<Vec2> first, second, other;
  {
    Engine engine(config(7));
    first = sprayAfter(engine, 45);
  }
  {
    Engine engine(config(7));
    second = sprayAfter(engine, 45);
  }
  {
    Engine engine(config(8));
    other = sprayAfter(engine, 45);
  }
  // Two empty lists would be equal and prove nothing, so the spray must have produced something
  // first.
  ASSERT_FALSE(first.empty());
  // Compared exactly, without a tolerance: the same seed and the same steps must give the same
  // floats.
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

TEST_F(EngineServicesTest, AMissingParticleFileIsJournaledAndTheGameGoesOn) {
  Engine engine(config());
  // A missing file still yields an object, not null, so callers can add it to a scene without a
  // check. It stays inactive and keeps the name it was asked for.
  auto system = ParticleSystem::create("welderFire.plist");
  ASSERT_NE(system, nullptr);
  EXPECT_FALSE(system->isActive());
  EXPECT_EQ(system->fileName(), "welderFire.plist");
  const auto errors = engine.journal().eventsOf("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].str("msg"), "missing particle file: welderFire.plist");
}

TEST_F(EngineServicesTest, ARenderTargetDrawsTheNodeWithItsWorldTransform) {
  Engine engine(config());
  RecordingRenderer renderer;
  // The target draws through the director's renderer, so this has to be set before the first
  // end().
  engine.director().setRenderer(&renderer);

  // A panel moved by (100, 50) with a box at (20, 10) in it.
  auto panel = Node::create();
  panel->setPosition(100, 50);
  Sprite* box = panel->addChild(Sprite::create("box.png"));
  box->setPosition(20, 10);

  auto target = RenderTarget::create(256, 128);
  EXPECT_EQ(target->getTexture()->width(), 256);
  EXPECT_EQ(target->getTexture()->height(), 128);
  target->begin();
  // Only the box is visited, not its panel, yet the panel's offset must count: 100 + 20 and 50 +
  // 10 place the centre at (120, 60).
  target->visit(*box);
  target->end();

  ASSERT_EQ(renderer.lists.size(), 1u);
  EXPECT_EQ(renderer.targets[0], target->getTexture().get());
  EXPECT_TRUE(renderer.clears[0]);
  const DrawList& list = renderer.lists[0];
  EXPECT_EQ(list.viewport, (Size{256, 128}));
  EXPECT_EQ(list.clear, (Color4B{0, 0, 0, 0}));
  ASSERT_EQ(list.quadCount(), 1u);
  // The box's centre in the world is (120, 60): its 40 x 20 picture spans 100..140, 50..70.
  EXPECT_FLOAT_EQ(list.quads()[0].v[0].x, 100);
  EXPECT_FLOAT_EQ(list.quads()[0].v[0].y, 50);
  EXPECT_FLOAT_EQ(list.quads()[0].v[3].x, 140);
  EXPECT_FLOAT_EQ(list.quads()[0].v[3].y, 70);

  // A hidden node draws nothing; the next drawing starts empty again.
  box->setVisible(false);
  target->begin();
  target->visit(*box);
  target->end();
  // An empty drawing is still handed to the renderer, which is how the previous picture gets
  // replaced by nothing.
  ASSERT_EQ(renderer.lists.size(), 2u);
  EXPECT_TRUE(renderer.lists[1].empty());
  // The renderer is declared after the engine and so is destroyed first; the director must let go
  // of it before that.
  engine.director().setRenderer(nullptr);
}

TEST_F(EngineServicesTest, ASavedRenderTargetIsWrittenUpright) {
  Engine engine(config());
  RecordingRenderer renderer;
  engine.director().setRenderer(&renderer);
  engine.director().runWithScene(Scene::create());
  {
    auto target = RenderTarget::create(8, 6);
    target->begin();
    target->end();
    // Only asks for the save. The file appears some frames later, which is why it does not exist
    // yet right after this block.
    target->saveToFile("ImageSave.png");
  }  // the director keeps the target until it is written
  const auto file = dir.path() / "writable" / "ImageSave.png";
  EXPECT_FALSE(std::filesystem::exists(file));
  // Runs kFileFrames + 1 steps: the first one reads the target, and the file is due kFileFrames
  // after that.
  for (uint64_t i = 0; i <= Director::kFileFrames; ++i) engine.director().step(kFrame);
  auto saved = loadPng(file);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->width, 8);
  EXPECT_EQ(saved->height, 6);
  // In a picture 6 rows high, stored row 0 ends up at 6 - 1 - 0 = 5, the last row of the file.
  EXPECT_EQ(saved->at(0, 5), (Color4B{255, 0, 0, 255}));  // the stored first row is the bottom
  EXPECT_EQ(saved->at(0, 0), (Color4B{0, 0, 0, 0}));
  engine.director().setRenderer(nullptr);
}

TEST_F(EngineServicesTest, ALargeTargetIsReadABandAFrameAndItsFileIsWholeAtItsFrame) {
  struct Case {
    int width, height;
    size_t bands;  // a photo; a target of more bands than frames before its file is told
  };
  // Rows take 4 bytes a pixel, so 128 rows of 1024 and 32 rows of 4096 are both 524288 bytes. That
  // gives 768 / 128 = 6 bands, and 1200 / 32 = 37.5, rounded up to 38.
  for (const Case c : {Case{1024, 768, 6}, Case{4096, 1200, 38}}) {
    Engine engine(config());
    BandRenderer renderer(engine.director());
    engine.director().setRenderer(&renderer);
    engine.director().runWithScene(Scene::create());
    auto target = RenderTarget::create(c.width, c.height);
    target->saveToFile("ImageSave.png");
    engine.director().step(kFrame);
    // Taken after the step that reads the first band, so it is the frame from which all the later
    // ones are counted.
    const uint64_t readAt = engine.director().frameCount();
    const auto file = dir.path() / "writable" / "ImageSave.png";
    // The state is checked before each step, so it has to stay pending up to the last one and
    // change exactly in the step that reaches the due frame.
    while (engine.director().frameCount() < readAt + Director::kFileFrames) {
      EXPECT_EQ(target->saveState(), RenderTarget::SaveState::kPending);
      engine.director().step(kFrame);
    }
    ASSERT_EQ(target->saveState(), RenderTarget::SaveState::kWritten) << c.width;
    ASSERT_EQ(renderer.reads.size(), c.bands);
    // The picture's top first (the last stored rows), every row once, in bands of at most
    // kSaveBandBytes, one a frame until the file is due.
    int nextTop = c.height;
    // Each band must end where the one before it began. In a target 768 high, a first band of 128
    // rows starts at 640, so the next has to end at 640. Together with the final 0 this rules out
    // gaps and overlaps.
    for (size_t i = 0; i < renderer.reads.size(); ++i) {
      const BandRenderer::Read& read = renderer.reads[i];
      EXPECT_EQ(read.firstRow + read.rowCount, nextTop);
      EXPECT_LE(static_cast<size_t>(read.rowCount) * c.width * 4, Director::kSaveBandBytes + 0u);
      // When there are more bands than frames, the rest are all read in the frame the file is due,
      // so the expected frame stops rising there.
      EXPECT_EQ(read.frame, std::min<uint64_t>(readAt + i, readAt + Director::kFileFrames));
      nextTop = read.firstRow;
    }
    EXPECT_EQ(nextTop, 0);
    const auto saved = loadPng(file);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->height, c.height);
    // Row y of the file is stored row height - 1 - y: for 1200 rows, the top one must carry the
    // colour of row 1199. Looking at the last column shows that the rows were written to their
    // full width.
    for (const int y : {0, 1, c.height / 2, c.height - 1}) {
      EXPECT_EQ(saved->at(c.width - 1, y), rowColour(c.height - 1 - y)) << "upright, row " << y;
    }
    ASSERT_EQ(engine.journal().eventsOf("file").size(), 1u);
    // The journaled size must match the finished file on disk, so the event cannot describe a
    // partly written one.
    EXPECT_EQ(engine.journal().eventsOf("file")[0].integer("bytes"),
              static_cast<int64_t>(std::filesystem::file_size(file)));
    engine.director().setRenderer(nullptr);
  }
}

TEST_F(EngineServicesTest, ATargetWhoseBandCannotBeReadFailsWithOneLineAndNoFile) {
  Engine engine(config());
  BandRenderer renderer(engine.director());
  // A target of this size takes six bands, so the failure comes in the middle, after two bands
  // have been read well.
  renderer.failAtRead = 3;
  engine.director().setRenderer(&renderer);
  engine.director().runWithScene(Scene::create());
  auto target = RenderTarget::create(1024, 768);
  target->saveToFile("ImageSave.png");
  for (uint64_t i = 0; i <= Director::kFileFrames; ++i) engine.director().step(kFrame);
  EXPECT_EQ(target->saveState(), RenderTarget::SaveState::kFailed);
  // The steps went on after the failure, but no further band was asked for and the save was not
  // tried again.
  EXPECT_EQ(renderer.reads.size(), 3u);
  EXPECT_EQ(engine.journal().eventsOf("error").size(), 1u);
  EXPECT_TRUE(engine.journal().eventsOf("file").empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "writable" / "ImageSave.png"));
  engine.director().setRenderer(nullptr);
}

}  // namespace
}  // namespace acre
