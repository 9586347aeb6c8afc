// The Android library inside a real Java VM. This process creates the VM; the app's classes,
// in a class loader of their own as on a phone, load the library, whose entry hook runs; the
// game's host calls then reach a Java host activity that records them. Each host variant runs in
// a process of its own (--host=complete|missing|throwing|none), with only its suite selected.
// With --launch=surface the game starts as a phone starts it: from an APK, through the host's
// GLSurfaceView (a Java stand-in whose GL thread has a context on a pbuffer of Mesa's
// surfaceless EGL display), and its frames are read back and compared with the headless
// runner's.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AndroidLog.h"
#include "AndroidPlatform.h"
#include "JniStrings.h"
#include "JniThread.h"
#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "engine/image/Image.h"
#include "game/HostActivity.h"
#include "tests/support/EglPbuffer.h"

namespace fs = std::filesystem;
using acre::android::AndroidPlatform;
using acre::android::LogPriority;

namespace {

// --- The platform log, as the observer sees it ----------------------------------------------

struct LogLine {
  LogPriority priority;
  std::string tag;
  std::string msg;
};

std::mutex logMutex;
std::vector<LogLine> logLines;

std::vector<LogLine> linesSince(size_t mark) {
  std::lock_guard lock(logMutex);
  return {logLines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, logLines.size())),
          logLines.end()};
}

size_t logMark() {
  std::lock_guard lock(logMutex);
  return logLines.size();
}

std::vector<std::string> errorsSince(size_t mark) {
  std::vector<std::string> errors;
  for (const LogLine& l : linesSince(mark)) {
    if (l.priority == LogPriority::Error) errors.push_back(l.msg);
  }
  return errors;
}

// --- The VM and the app's classes -------------------------------------------------------------

struct Options {
  std::vector<std::string> appDirs;
  std::string bootDir;
  std::string libDir;
  std::string assetDir;
  std::string host;               // the variant's name, for the messages
  std::string launch = "folder";  // or "surface": from the APK, through the host's GL surface
  std::string apk;
  std::string damage = "none";  // what the test does to the APK first: truncated, damaged
  std::string reference;        // the headless runner's shots and event log
};

Options options;

JavaVM* vm = nullptr;
JNIEnv* mainEnv = nullptr;
jobject appLoader = nullptr;  // global
jclass hostLogClass = nullptr;
jclass nativeClass = nullptr;
jclass gameStoreClass = nullptr;
jclass surfaceViewClass = nullptr;  // the host's GLSurfaceView stand-in
fs::path writableDir;
std::string launchAssetDir;  // the assets of a launch from a folder
bool launchedOk = false;
std::vector<std::string> launchCalls;  // what the host was asked while the game launched

// The local references a helper makes go when it returns, whatever thread it runs on.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env) : env_(env) { env_->PushLocalFrame(32); }
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }

 private:
  JNIEnv* env_;
};

void failOnException(JNIEnv* env, const std::string& what) {
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    std::fprintf(stderr, "%s failed with a Java exception\n", what.c_str());
    std::exit(2);
  }
}

jclass globalClass(JNIEnv* env, jclass local) {
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

jclass appClass(JNIEnv* env, const char* binaryName) {
  LocalFrame frame(env);
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID loadClass =
      env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring name = env->NewStringUTF(binaryName);
  auto cls = static_cast<jclass>(env->CallObjectMethod(appLoader, loadClass, name));
  failOnException(env, std::string("loading ") + binaryName);
  return static_cast<jclass>(env->NewGlobalRef(cls));
}

jstring javaString(JNIEnv* env, const std::string& s) {
  return acre::android::toJavaString(env, s);
}

std::vector<std::string> stringArray(JNIEnv* env, jobjectArray array) {
  std::vector<std::string> out;
  const jsize n = array ? env->GetArrayLength(array) : 0;
  for (jsize i = 0; i < n; ++i) {
    auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    out.push_back(acre::android::fromJavaString(env, s));
    env->DeleteLocalRef(s);
  }
  return out;
}

std::vector<std::string> takeFromHostLog(JNIEnv* env, const char* method) {
  LocalFrame frame(env);
  jmethodID id = env->GetStaticMethodID(hostLogClass, method, "()[Ljava/lang/String;");
  auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(hostLogClass, id));
  failOnException(env, method);
  return stringArray(env, array);
}

// The host's calls since the last look, oldest first.
std::vector<std::string> hostCalls(JNIEnv* env = mainEnv) {
  takeFromHostLog(env, "takeThreads");
  return takeFromHostLog(env, "takeCalls");
}

struct CallsAndThreads {
  std::vector<std::string> calls;
  std::vector<std::string> threads;
};

CallsAndThreads hostCallsAndThreads(JNIEnv* env = mainEnv) {
  CallsAndThreads out;
  out.calls = takeFromHostLog(env, "takeCalls");
  out.threads = takeFromHostLog(env, "takeThreads");
  return out;
}

bool javaThreadAlive(JNIEnv* env, const std::string& name) {
  LocalFrame frame(env);
  jmethodID id = env->GetStaticMethodID(hostLogClass, "threadAlive", "(Ljava/lang/String;)Z");
  const bool alive = env->CallStaticBooleanMethod(hostLogClass, id, javaString(env, name));
  failOnException(env, "HostLog.threadAlive");
  return alive;
}

// --- The native methods, called from Java's side as the host calls them ------------------------

void nativeSetWritablePath(JNIEnv* env, const std::string& dir) {
  LocalFrame frame(env);
  jmethodID id =
      env->GetStaticMethodID(nativeClass, "nativeSetWritablePath", "(Ljava/lang/String;)V");
  env->CallStaticVoidMethod(nativeClass, id, javaString(env, dir));
  failOnException(env, "nativeSetWritablePath");
}

bool nativeLaunch(JNIEnv* env, const std::string& assets, int width, int height) {
  LocalFrame frame(env);
  jmethodID id = env->GetStaticMethodID(nativeClass, "nativeLaunch", "(Ljava/lang/String;II)Z");
  const bool ok =
      env->CallStaticBooleanMethod(nativeClass, id, javaString(env, assets), width, height);
  failOnException(env, "nativeLaunch");
  return ok;
}

bool nativeFrame(JNIEnv* env, float seconds) {
  jmethodID id = env->GetStaticMethodID(nativeClass, "nativeFrame", "(F)Z");
  const bool running = env->CallStaticBooleanMethod(nativeClass, id, seconds);
  failOnException(env, "nativeFrame");
  return running;
}

void nativeTouch(JNIEnv* env, int phase, int touchId, float x, float y) {
  jmethodID id = env->GetStaticMethodID(nativeClass, "nativeTouch", "(IIFF)V");
  env->CallStaticVoidMethod(nativeClass, id, phase, touchId, x, y);
  failOnException(env, "nativeTouch");
}

void nativeNoArgument(JNIEnv* env, const char* name) {
  jmethodID id = env->GetStaticMethodID(nativeClass, name, "()V");
  env->CallStaticVoidMethod(nativeClass, id);
  failOnException(env, name);
}

// The host after a rewarded video watched to its end.
bool videoWatched(JNIEnv* env, const fs::path& dir) {
  LocalFrame frame(env);
  jclass fileClass = env->FindClass("java/io/File");
  jmethodID init = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
  jobject file = env->NewObject(fileClass, init, javaString(env, dir.string()));
  failOnException(env, "new File");
  jmethodID id = env->GetStaticMethodID(gameStoreClass, "videoWatched", "(Ljava/io/File;)Z");
  const bool ok = env->CallStaticBooleanMethod(gameStoreClass, id, file);
  failOnException(env, "GameStore.videoWatched");
  return ok;
}

// Frames of 1/60 s covering `seconds`.
void runFrames(JNIEnv* env, double seconds) {
  const int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) ASSERT_TRUE(nativeFrame(env, 1.0f / 60));
}

// --- The game's state, read back through the engine -------------------------------------------

acre::Engine& engine() {
  return acre::Engine::get();
}

std::vector<acre::JournalEvent> journalSince(size_t mark, const std::string& ev) {
  std::vector<acre::JournalEvent> out;
  const auto& events = engine().journal().events();
  for (size_t i = mark; i < events.size(); ++i) {
    if (events[i].ev == ev) out.push_back(events[i]);
  }
  return out;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` on a new native thread that the VM does not know, as the game's own thread is.
template <class F>
void onNativeThread(F body) {
  std::thread t(body);
  t.join();
}

// The four game calls, each with what the host should receive.
struct GameCall {
  const char* name;
  void (*call)();
  const char* hostSees;
};
const GameCall kGameCalls[] = {
    {"cacheInterstitial", [] { HostActivity::cacheInterstitial(); }, "cacheInterstitial()"},
    {"showInterstitial", [] { HostActivity::showInterstitial(); }, "showInterstitial()"},
    {"ApplovinInterstitial", [] { HostActivity::ApplovinInterstitial(); },
     "ApplovinInterstitial()"},
    {"SaveImageAndroidJNI", [] { HostActivity::SaveImageAndroidJNI(true); },
     "SaveImageAndroidJNI(true)"},
};

// Every test starts with an empty host record and looks only at later log lines and events.
class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(launchedOk) << "the game did not launch";
    hostCalls();
    logMark_ = logMark();
    journalMark_ = engine().journal().events().size();
  }
  std::vector<std::string> newErrors() const { return errorsSince(logMark_); }
  std::vector<acre::JournalEvent> newEvents(const std::string& ev) const {
    return journalSince(journalMark_, ev);
  }

  size_t logMark_ = 0;
  size_t journalMark_ = 0;
};

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

}  // namespace

// --- The entry hook (every variant) -----------------------------------------------------------

class EntryHook : public JvmTest {};

TEST_F(EntryHook, WritesOneMainLineAndMakesTheOneDelegate) {
  std::vector<LogLine> mainLines;
  for (const LogLine& l : linesSince(0)) {
    if (l.tag == "main") mainLines.push_back(l);
  }
  ASSERT_EQ(mainLines.size(), 1u);
  EXPECT_EQ(mainLines[0].priority, LogPriority::Debug);
  EXPECT_EQ(mainLines[0].msg, "JNI_OnLoad");

  acre::Application* delegate = AndroidPlatform::get().delegate();
  ASSERT_NE(delegate, nullptr);
  EXPECT_NE(dynamic_cast<AppDelegate*>(delegate), nullptr);
  // Launched once: its launch started the music and the first loading screen, once each.
  int musicStarts = 0;
  int loadingScreens = 0;
  for (const auto& e : engine().journal().events()) {
    musicStarts += e.ev == "music" && e.str("op") == "play";
    loadingScreens += e.ev == "scene" && e.str("name") == "LoadingScreen" && e.t == 0;
  }
  EXPECT_EQ(musicStarts, 1);
  EXPECT_EQ(loadingScreens, 1);

  // A new drawing surface (the host's view was recreated) keeps the same delegate and game.
  EXPECT_TRUE(nativeLaunch(mainEnv, "", 1280, 720));
  EXPECT_EQ(AndroidPlatform::get().delegate(), delegate);
  EXPECT_TRUE(newEvents("music").empty());
  EXPECT_TRUE(newEvents("scene").empty());
}

TEST_F(EntryHook, TheHostClassIsOnlyVisibleThroughTheAppsLoader) {
  // The system loader of a thread the VM attached on its own sees none of the app's classes,
  // which is why the library keeps the host class and the app's loader from the entry hook.
  onNativeThread([] {
    JNIEnv* env = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("plain-thread"), nullptr};
    ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args), JNI_OK);
    EXPECT_EQ(env->FindClass("com/meadowkit/tinybarnlot/AcrelandNative"), nullptr);
    EXPECT_TRUE(env->ExceptionCheck());
    env->ExceptionClear();
    vm->DetachCurrentThread();
  });
}

// --- A host with every method -----------------------------------------------------------------

class CompleteHost : public JvmTest {};

TEST_F(CompleteHost, TheColdStartAsksForAnInterstitial) {
  EXPECT_EQ(launchCalls, std::vector<std::string>{"cacheInterstitial()"});
}

TEST_F(CompleteHost, EachCallReachesTheHostWithItsArgument) {
  for (const GameCall& c : kGameCalls) {
    SCOPED_TRACE(c.name);
    c.call();
    const std::vector<std::string> calls = hostCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], c.hostSees);
    const auto host = newEvents("host");
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(host.back().str("method"), c.name);
    EXPECT_TRUE(host.back().boolean("found"));
  }
  EXPECT_TRUE(newErrors().empty());

  // The photo is followed by the message box, in the host, with the message and the title.
  HostActivity::SaveImageAndroidJNI(true);
  EXPECT_EQ(hostCalls(),
            (std::vector<std::string>{"SaveImageAndroidJNI(true)",
                                      "messageBox(Photo Save|Image Save Successfully!!)"}));
  HostActivity::openStorePage();
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"openURL(" ACRE_STORE_PAGE_URL ")"});

  // The boolean goes through as given, false as well.
  auto& host = AndroidPlatform::get().host();
  EXPECT_TRUE(host.callStaticVoidMethod(host.hostClass(), "SaveImageAndroidJNI", "(Z)V", false));
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"SaveImageAndroidJNI(false)"});
  EXPECT_TRUE(newErrors().empty());
}

TEST_F(CompleteHost, CallsFromAThreadTheVmDoesNotKnowReachTheHost) {
  onNativeThread([] {
    for (const GameCall& c : kGameCalls) c.call();
    HostActivity::openStorePage();
    // The thread stays attached between calls, under the library's name.
    JNIEnv* env = nullptr;
    EXPECT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    EXPECT_TRUE(javaThreadAlive(env, acre::android::kAttachedThreadName));
  });
  const CallsAndThreads seen = hostCallsAndThreads();
  EXPECT_EQ(seen.calls,
            (std::vector<std::string>{"cacheInterstitial()", "showInterstitial()",
                                      "ApplovinInterstitial()", "SaveImageAndroidJNI(true)",
                                      "messageBox(Photo Save|Image Save Successfully!!)",
                                      "openURL(" ACRE_STORE_PAGE_URL ")"}));
  for (const std::string& t : seen.threads) EXPECT_EQ(t, acre::android::kAttachedThreadName);
  EXPECT_TRUE(newErrors().empty());
  // The library detached the thread when it ended.
  EXPECT_FALSE(javaThreadAlive(mainEnv, acre::android::kAttachedThreadName));
}

TEST_F(CompleteHost, TheGameRunsOnTheHostsGameThread) {
  // The host's GL thread: a Java thread, not the one that loaded the library. It steps the game
  // to the title screen, taps Play (in the surface's pixels, origin top-left) and steps on to
  // the loading screen bound for the level map, which shows an interstitial at 3 s.
  onNativeThread([] {
    JNIEnv* env = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("GLThread 1"), nullptr};
    ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args), JNI_OK);
    runFrames(env, 7);
    const float w = 1920, h = 1080;                         // the surface of the launch
    const float x = 521 * w / 1024, y = h - 515 * h / 768;  // Play
    nativeTouch(env, 0, 1, x, y);
    nativeFrame(env, 1.0f / 60);
    nativeTouch(env, 2, 1, x, y);
    runFrames(env, 4.5);
    vm->DetachCurrentThread();
  });
  std::vector<std::string> scenes;
  for (const auto& e : newEvents("scene")) scenes.push_back(e.str("name"));
  EXPECT_EQ(scenes, (std::vector<std::string>{"MainScreen", "LoadingScreen"}));
  const CallsAndThreads seen = hostCallsAndThreads();
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"showInterstitial()", "cacheInterstitial()"}));
  for (const std::string& t : seen.threads) EXPECT_EQ(t, "GLThread 1");
}

TEST_F(CompleteHost, BackgroundAndForegroundReachTheDelegate) {
  const double before = engine().director().time();
  nativeNoArgument(mainEnv, "nativePause");
  EXPECT_FALSE(engine().director().isAnimating());
  EXPECT_TRUE(nativeFrame(mainEnv, 1.0f / 60));
  EXPECT_EQ(engine().director().time(), before);  // the frame loop is stopped

  nativeNoArgument(mainEnv, "nativeResume");
  EXPECT_TRUE(nativeFrame(mainEnv, 1.0f / 60));
  EXPECT_GT(engine().director().time(), before);

  std::vector<std::string> music;
  for (const auto& e : newEvents("music")) music.push_back(e.str("op"));
  EXPECT_EQ(music, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(CompleteHost, TheHostsStoreWriteIsWhatTheGameReads) {
  auto& store = engine().store();
  const fs::path file = writableDir / acre::KeyValueStore::kFileName;
  EXPECT_EQ(store.file(), file);
  EXPECT_FALSE(store.getBool("AllowApplovin", false));

  // The game's own key survives the host's write, which the game sees at its next look.
  store.setBool("Extra", true);
  ASSERT_TRUE(store.flush());
  ASSERT_TRUE(videoWatched(mainEnv, writableDir));
  EXPECT_EQ(readFile(file), "AllowApplovin=true\nExtra=true\n");
  EXPECT_TRUE(store.getBool("AllowApplovin", false));

  // The level screen's answer: false again, flushed.
  store.setBool("AllowApplovin", false);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(readFile(file), "AllowApplovin=false\nExtra=true\n");

  // A file that is not a store file is kept aside, not written over.
  { std::ofstream(file, std::ios::binary) << "Extra=maybe\n"; }
  ASSERT_TRUE(videoWatched(mainEnv, writableDir));
  EXPECT_EQ(readFile(file), "AllowApplovin=true\n");
  EXPECT_EQ(readFile(writableDir / "acreland.store.corrupt"), "Extra=maybe\n");
  EXPECT_TRUE(store.getBool("AllowApplovin", false));
  // Nothing but the store and the kept copy: no temporary file is left behind.
  EXPECT_EQ(filesIn(writableDir),
            (std::vector<std::string>{"acreland.store", "acreland.store.corrupt"}));

  fs::remove(writableDir / "acreland.store.corrupt");
  store.setBool("AllowApplovin", false);
  EXPECT_TRUE(store.flush());
}

TEST_F(CompleteHost, TextCrossesIntoJavaIntact) {
  auto& host = AndroidPlatform::get().host();
  // Characters outside the basic plane, which JNI's own modified UTF-8 would garble, and a byte
  // that is not UTF-8, which arrives as the replacement character.
  host.messageBox("Foto gespeichert \xF0\x9F\x93\xB7", "Bild \xE2\x9C\x93 \xFF");
  EXPECT_EQ(hostCalls(), std::vector<std::string>{
                             "messageBox(Foto gespeichert \xF0\x9F\x93\xB7|Bild \xE2\x9C\x93 "
                             "\xEF\xBF\xBD)"});
  EXPECT_TRUE(newErrors().empty());
}

TEST_F(CompleteHost, ACallThatDoesNotFitItsSignatureIsRefused) {
  auto& host = AndroidPlatform::get().host();
  EXPECT_FALSE(host.callStaticVoidMethod(host.hostClass(), "SaveImageAndroidJNI", "(Z)V", {}));
  EXPECT_FALSE(host.callStaticVoidMethod(host.hostClass(), "showInterstitial", "()V", true));
  EXPECT_TRUE(hostCalls().empty());
  const auto errors = newErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(contains(errors[0], "SaveImageAndroidJNI (Z)V not called")) << errors[0];
  EXPECT_TRUE(contains(errors[1], "showInterstitial ()V not called")) << errors[1];
}

TEST_F(CompleteHost, TheWritableDirectoryIsFixedOnceTheGameRuns) {
  nativeSetWritablePath(mainEnv, (writableDir / "elsewhere").string());
  const auto errors = newErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(contains(errors[0], "the writable directory stays")) << errors[0];
  EXPECT_EQ(engine().store().file(), writableDir / acre::KeyValueStore::kFileName);
  // The host's onCreate of a recreated activity names the same directory again: no error.
  nativeSetWritablePath(mainEnv, writableDir.string());
  EXPECT_EQ(newErrors().size(), 1u);
}

// --- The end of the game (a process of its own: nothing runs after it) ------------------------

class GameEnd : public JvmTest {};

TEST_F(GameEnd, TheBackKeyOnTheTitleScreenEndsTheFrames) {
  runFrames(mainEnv, 7);
  std::vector<std::string> scenes;
  for (const auto& e : newEvents("scene")) scenes.push_back(e.str("name"));
  ASSERT_EQ(scenes, std::vector<std::string>{"MainScreen"});
  nativeNoArgument(mainEnv, "nativeBackKey");
  // The key is delivered in the next frame, which is the last: the host finishes the activity.
  EXPECT_FALSE(nativeFrame(mainEnv, 1.0f / 60));
  EXPECT_FALSE(nativeFrame(mainEnv, 1.0f / 60));
  EXPECT_TRUE(newErrors().empty());
}

// Android keeps the finished process: the next tap on the icon makes a new activity in it,
// whose launch is a new run from the initial game state, as a new process would be.
TEST_F(GameEnd, ANewActivityAfterQuittingStartsANewRun) {
  if (!engine().director().hasEnded()) {  // this test may run alone
    runFrames(mainEnv, 7);
    nativeNoArgument(mainEnv, "nativeBackKey");
  }
  ASSERT_FALSE(nativeFrame(mainEnv, 1.0f / 60));
  hostCalls();

  ASSERT_TRUE(nativeLaunch(mainEnv, launchAssetDir, 1920, 1080));
  EXPECT_TRUE(nativeFrame(mainEnv, 1.0f / 60)) << "the new activity's first frame";
  // A new engine and a new journal: the launch sequence again, the loading screen's cold start
  // with its music and its interstitial, then the title.
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"cacheInterstitial()"});
  auto scenes = [] {
    std::vector<std::string> names;
    for (const auto& e : journalSince(0, "scene")) names.push_back(e.str("name"));
    return names;
  };
  EXPECT_EQ(scenes(), std::vector<std::string>{"LoadingScreen"});
  EXPECT_FALSE(journalSince(0, "music").empty()) << "the music plays again";
  runFrames(mainEnv, 7);
  EXPECT_EQ(scenes(), (std::vector<std::string>{"LoadingScreen", "MainScreen"}));
  EXPECT_TRUE(errorsSince(logMark_).empty());
}

// Two pointers as the guide's view sends them, with their ids: the title screen hears the first
// finger down only, so a second finger on Play while the first rests on the grass does nothing;
// once the first has lifted, the next finger down presses Play. (After the new run above.)
TEST_F(GameEnd, TwoPointersAsTheViewSendsThemOnlyTheFirstDownPlays) {
  if (engine().director().hasEnded()) {
    ASSERT_TRUE(nativeLaunch(mainEnv, launchAssetDir, 1920, 1080));
  }
  runFrames(mainEnv, 7.5);
  auto scenes = [] {
    std::vector<std::string> names;
    for (const auto& e : journalSince(0, "scene")) names.push_back(e.str("name"));
    return names;
  };
  ASSERT_EQ(scenes().back(), "MainScreen");
  const size_t before = scenes().size();
  // Play at (521, 515) in the design space, on a 1920 x 1080 surface, from the top-left.
  const float playX = 521.0f * 1920 / 1024, playY = (768 - 515) * 1080.0f / 768;
  constexpr int kBegan = 0, kMoved = 1, kEnded = 2;
  nativeTouch(mainEnv, kBegan, 0, 150, 1000);  // ACTION_DOWN, pointer 0 on the grass
  ASSERT_TRUE(nativeFrame(mainEnv, 1.0f / 60));
  nativeTouch(mainEnv, kBegan, 1, playX, playY);  // ACTION_POINTER_DOWN, pointer 1 on Play
  nativeTouch(mainEnv, kMoved, 0, 152, 1001);     // ACTION_MOVE carries both pointers
  nativeTouch(mainEnv, kMoved, 1, playX + 3, playY);
  ASSERT_TRUE(nativeFrame(mainEnv, 1.0f / 60));
  nativeTouch(mainEnv, kEnded, 1, playX + 3, playY);  // ACTION_POINTER_UP
  runFrames(mainEnv, 2);
  EXPECT_EQ(scenes().size(), before) << "the second pointer pressed Play";
  nativeTouch(mainEnv, kEnded, 0, 152, 1001);  // ACTION_UP
  nativeTouch(mainEnv, kBegan, 2, playX, playY);
  nativeTouch(mainEnv, kEnded, 2, playX, playY);
  runFrames(mainEnv, 2);
  ASSERT_GT(scenes().size(), before);
  EXPECT_EQ(scenes().back(), "LoadingScreen");
}

// --- A host that lacks methods ----------------------------------------------------------------

class MissingMethodHost : public JvmTest {};

TEST_F(MissingMethodHost, AMissingMethodIsOneErrorLineAndTheGameGoesOn) {
  // showInterstitial exists only as (Z)V: the look-up by signature fails.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "the loading thread" : "a thread the VM does not know");
    const size_t mark = logMark();
    auto call = [] {
      HostActivity::showInterstitial();
      HostActivity::cacheInterstitial();
    };
    if (round == 0) {
      call();
    } else {
      onNativeThread(call);
    }
    EXPECT_FALSE(mainEnv->ExceptionCheck());
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"cacheInterstitial()"});
    const auto errors = errorsSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(contains(errors[0], "showInterstitial ()V not found")) << errors[0];
    EXPECT_TRUE(contains(errors[0], "NoSuchMethodError")) << errors[0];
  }
  const auto host = newEvents("host");
  ASSERT_EQ(host.size(), 4u);
  EXPECT_FALSE(host[0].boolean("found", true));
  EXPECT_TRUE(host[1].boolean("found"));

  // No message box: the photo still goes to the gallery, with one error line for the box.
  const size_t mark = logMark();
  HostActivity::SaveImageAndroidJNI(true);
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"SaveImageAndroidJNI(true)"});
  const auto errors = errorsSince(mark);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(contains(errors[0], "messageBox (Ljava/lang/String;Ljava/lang/String;)V not found"))
      << errors[0];

  // The game goes on.
  const double before = engine().director().time();
  EXPECT_TRUE(nativeFrame(mainEnv, 1.0f / 60));
  EXPECT_GT(engine().director().time(), before);
}

// --- A host whose methods throw ---------------------------------------------------------------

class ThrowingHost : public JvmTest {};

TEST_F(ThrowingHost, AThrowingMethodIsOneErrorLineAndTheGameGoesOn) {
  // cacheInterstitial threw already at the cold start; the launch went on to the loading screen.
  EXPECT_EQ(launchCalls, std::vector<std::string>{"cacheInterstitial()"});
  int launchErrors = 0;
  for (const LogLine& l : linesSince(0)) {
    launchErrors += l.priority == LogPriority::Error && contains(l.msg, "cacheInterstitial");
  }
  EXPECT_EQ(launchErrors, 1);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "the loading thread" : "a thread the VM does not know");
    const size_t mark = logMark();
    auto call = [] { HostActivity::SaveImageAndroidJNI(true); };
    if (round == 0) {
      call();
    } else {
      onNativeThread(call);
    }
    EXPECT_FALSE(mainEnv->ExceptionCheck());
    // The gallery threw: nothing was saved, and the player is told so.
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"SaveImageAndroidJNI(true)",
                                        "messageBox(Photo Save|The photo could not be saved.)"}));
    const auto errors = errorsSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(contains(errors[0],
                         "SaveImageAndroidJNI (Z)V threw java.lang.SecurityException: "
                         "no gallery permission"))
        << errors[0];
  }
  // A method that threw is a failure.
  const auto host = newEvents("host");
  ASSERT_FALSE(host.empty());
  EXPECT_FALSE(host.back().boolean("found"));

  // The game goes on to the title screen.
  runFrames(mainEnv, 6.5);
  std::vector<std::string> scenes;
  for (const auto& e : newEvents("scene")) scenes.push_back(e.str("name"));
  EXPECT_EQ(scenes, std::vector<std::string>{"MainScreen"});
}

// --- No host class at all ---------------------------------------------------------------------

class AbsentHostClass : public JvmTest {};

TEST_F(AbsentHostClass, EveryCallIsOneErrorLineAndTheGameGoesOn) {
  for (const GameCall& c : kGameCalls) {
    SCOPED_TRACE(c.name);
    const size_t mark = logMark();
    onNativeThread(c.call);
    const auto errors = errorsSince(mark);
    // The photo's message box is a host method too.
    const size_t expected = std::string(c.name) == "SaveImageAndroidJNI" ? 2u : 1u;
    ASSERT_EQ(errors.size(), expected);
    EXPECT_TRUE(contains(errors[0], std::string(c.name) + " ") && contains(errors[0], "not found"))
        << errors[0];
    EXPECT_TRUE(contains(errors[0], "ClassNotFoundException")) << errors[0];
    const auto host = newEvents("host");
    ASSERT_FALSE(host.empty());
    EXPECT_FALSE(host.back().boolean("found", true));
  }
  EXPECT_FALSE(mainEnv->ExceptionCheck());
  const double before = engine().director().time();
  EXPECT_TRUE(nativeFrame(mainEnv, 1.0f / 60));
  EXPECT_GT(engine().director().time(), before);
}

// --- The host's GL surface: the test's EGL, and the GLSurfaceView stand-in ---------------------

namespace {

// The natives of acreland.jvmtest.EglSurface: one context and its pbuffer at a time, current on
// the thread that made them (the stand-in's GL thread).
std::unique_ptr<EglPbuffer> eglSurface;

jboolean JNICALL eglSurfaceCreate(JNIEnv*, jclass, jint width, jint height) {
  eglSurface.reset();
  eglSurface = std::make_unique<EglPbuffer>(width, height);
  return eglSurface->ok() ? JNI_TRUE : JNI_FALSE;
}

void JNICALL eglSurfaceDestroy(JNIEnv*, jclass) {
  eglSurface.reset();
}

jbyteArray JNICALL eglSurfaceReadPixels(JNIEnv* env, jclass, jint width, jint height) {
  std::vector<jbyte> pixels(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  jbyteArray out = env->NewByteArray(static_cast<jsize>(pixels.size()));
  if (out) env->SetByteArrayRegion(out, 0, static_cast<jsize>(pixels.size()), pixels.data());
  return out;
}

void JNICALL eglSurfaceScribble(JNIEnv*, jclass) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

jint JNICALL eglSurfaceGlError(JNIEnv*, jclass) {
  return static_cast<jint>(glGetError());
}

void registerEglSurface(JNIEnv* env) {
  jclass cls = env->FindClass("acreland/jvmtest/EglSurface");
  failOnException(env, "finding EglSurface");
  const JNINativeMethod methods[] = {
      {const_cast<char*>("create"), const_cast<char*>("(II)Z"),
       reinterpret_cast<void*>(&eglSurfaceCreate)},
      {const_cast<char*>("destroy"), const_cast<char*>("()V"),
       reinterpret_cast<void*>(&eglSurfaceDestroy)},
      {const_cast<char*>("readPixels"), const_cast<char*>("(II)[B"),
       reinterpret_cast<void*>(&eglSurfaceReadPixels)},
      {const_cast<char*>("scribble"), const_cast<char*>("()V"),
       reinterpret_cast<void*>(&eglSurfaceScribble)},
      {const_cast<char*>("glError"), const_cast<char*>("()I"),
       reinterpret_cast<void*>(&eglSurfaceGlError)},
  };
  if (env->RegisterNatives(cls, methods, static_cast<jint>(std::size(methods))) != JNI_OK) {
    failOnException(env, "registering the EglSurface natives");
    std::fprintf(stderr, "cannot register the EglSurface natives\n");
    std::exit(2);
  }
  env->DeleteLocalRef(cls);
}

// The surface of a phone in landscape; the design space is stretched over it (exact fit).
constexpr int kSurfaceWidth = 1280;
constexpr int kSurfaceHeight = 720;

bool surfaceStart() {
  LocalFrame frame(mainEnv);
  jmethodID id = mainEnv->GetStaticMethodID(surfaceViewClass, "start", "(II)Z");
  const bool ok =
      mainEnv->CallStaticBooleanMethod(surfaceViewClass, id, kSurfaceWidth, kSurfaceHeight);
  failOnException(mainEnv, "TestSurfaceView.start");
  return ok;
}

// Draws `count` frames of 1/60 s on the GL thread; false once the game has ended.
bool drawFrames(int count) {
  jmethodID id = mainEnv->GetStaticMethodID(surfaceViewClass, "drawFrames", "(I)Z");
  const bool running = mainEnv->CallStaticBooleanMethod(surfaceViewClass, id, count);
  failOnException(mainEnv, "TestSurfaceView.drawFrames");
  return running;
}

// As the runner's "wait S": whole frames covering the seconds.
void waitSeconds(double seconds) {
  ASSERT_TRUE(drawFrames(static_cast<int>(std::lround(seconds * 60))));
}

void callSurfaceVoid(const char* method) {
  jmethodID id = mainEnv->GetStaticMethodID(surfaceViewClass, method, "()V");
  mainEnv->CallStaticVoidMethod(surfaceViewClass, id);
  failOnException(mainEnv, method);
}

bool loseContext() {
  jmethodID id = mainEnv->GetStaticMethodID(surfaceViewClass, "loseContext", "()Z");
  const bool ok = mainEnv->CallStaticBooleanMethod(surfaceViewClass, id);
  failOnException(mainEnv, "TestSurfaceView.loseContext");
  return ok;
}

int glErrorOnGlThread() {
  jmethodID id = mainEnv->GetStaticMethodID(surfaceViewClass, "glError", "()I");
  const int error = mainEnv->CallStaticIntMethod(surfaceViewClass, id);
  failOnException(mainEnv, "TestSurfaceView.glError");
  return error;
}

// A touch at a design point, sent as the host sends it: the surface's pixels, origin top-left.
void queueTouch(int phase, int touchId, float designX, float designY) {
  const float x = designX * kSurfaceWidth / 1024;
  const float y = kSurfaceHeight - designY * kSurfaceHeight / 768;
  jmethodID id = mainEnv->GetStaticMethodID(surfaceViewClass, "queueTouch", "(IIFF)V");
  mainEnv->CallStaticVoidMethod(surfaceViewClass, id, phase, touchId, x, y);
  failOnException(mainEnv, "TestSurfaceView.queueTouch");
}

// The runner's "tap", "down", "move" and "up": one touch event, then one frame.
int touchId = 0;
void touchThenFrame(int phase, float x, float y) {
  if (phase == 0) ++touchId;
  queueTouch(phase, touchId, x, y);
  ASSERT_TRUE(drawFrames(1));
}
void tap(float x, float y) {
  touchThenFrame(0, x, y);
  touchThenFrame(2, x, y);
}

// The surface's pixels, rows from the top, as the runner's shots are stored.
acre::Image surfacePixels() {
  LocalFrame frame(mainEnv);
  jmethodID id = mainEnv->GetStaticMethodID(surfaceViewClass, "readPixels", "()[B");
  auto array = static_cast<jbyteArray>(mainEnv->CallStaticObjectMethod(surfaceViewClass, id));
  failOnException(mainEnv, "TestSurfaceView.readPixels");
  acre::Image image(kSurfaceWidth, kSurfaceHeight);
  const size_t row = static_cast<size_t>(kSurfaceWidth) * 4;
  std::vector<jbyte> bytes(row * kSurfaceHeight);
  mainEnv->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), bytes.data());
  for (int y = 0; y < kSurfaceHeight; ++y) {
    std::memcpy(image.rgba.data() + y * row, bytes.data() + (kSurfaceHeight - 1 - y) * row, row);
  }
  return image;
}

acre::Image referenceShot(const std::string& name) {
  const auto shot = acre::loadPng(fs::path(options.reference) / "shots" / (name + ".png"));
  EXPECT_TRUE(shot.has_value()) << "no reference shot " << name << " in " << options.reference;
  return shot ? *shot : acre::Image();
}

// How far two frames are apart, in red, green and blue (the screen's alpha is not shown).
struct FrameDifference {
  int differing = 0;       // pixels with a channel more than 2 apart
  double meanChannel = 0;  // mean absolute difference per channel
  acre::Rect box;          // the design-space box around the differing pixels
};

FrameDifference compareFrames(const acre::Image& a, const acre::Image& b) {
  FrameDifference d;
  if (a.width != b.width || a.height != b.height || a.empty()) {
    d.differing = std::max(a.width * a.height, b.width * b.height) + 1;
    d.meanChannel = 255;
    return d;
  }
  int64_t total = 0;
  int minX = a.width, minY = a.height, maxX = -1, maxY = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const acre::Color4B p = a.at(x, y), q = b.at(x, y);
      const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
      total += dr + dg + db;
      if (std::max({dr, dg, db}) > 2) {
        ++d.differing;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
  }
  d.meanChannel = static_cast<double>(total) / (3.0 * a.width * a.height);
  if (maxX >= 0) {
    // Pixels (rows from the top) to design units (origin bottom-left).
    const float sx = 1024.0f / a.width, sy = 768.0f / a.height;
    d.box = acre::Rect(minX * sx, 768 - (maxY + 1) * sy, (maxX + 1 - minX) * sx,
                       (maxY + 1 - minY) * sy);
  }
  return d;
}

// The same picture: a frame of 1280 x 720 with nearly no pixel apart.
testing::AssertionResult sameFrame(const acre::Image& frame, const acre::Image& reference) {
  const FrameDifference d = compareFrames(frame, reference);
  const int allowed = kSurfaceWidth * kSurfaceHeight / 1000;
  if (d.differing <= allowed && d.meanChannel < 0.1) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << d.differing << " pixels differ (mean difference " << d.meanChannel << " per channel)";
}

std::vector<std::string> scenesSince(size_t mark) {
  std::vector<std::string> names;
  for (const auto& e : journalSince(mark, "scene")) names.push_back(e.str("name"));
  return names;
}

std::string lastScene() {
  std::string name;
  for (const auto& e : engine().journal().events()) {
    if (e.ev == "scene") name = e.str("name");
  }
  return name;
}

// The event log as the runner writes it, without the entry hooks' debug lines: the runner's
// comes once the engine exists, the library's before it does.
std::vector<std::string> eventLines(const std::vector<acre::JournalEvent>& events) {
  std::vector<std::string> lines;
  for (const auto& e : events) {
    if (e.ev == "log" && e.str("tag") == "main") continue;
    lines.push_back(e.toJson());
  }
  return lines;
}

std::vector<std::string> referenceEventLines() {
  std::ifstream in(fs::path(options.reference) / "events.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.find(R"("ev":"log","tag":"main")") != std::string::npos) continue;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> allErrors() {
  return errorsSince(0);
}

}  // namespace

// --- A phone's start: the APK, the host's GL surface, frames drawn ------------------------------

class SurfaceDrawing : public JvmTest {};
class SurfaceRelaunch : public JvmTest {};

TEST_F(SurfaceDrawing, TheLoadingAndTitleScreensAreTheRunnersFrames) {
  // The launch ran on the host's GL thread, as onSurfaceChanged does.
  EXPECT_EQ(launchCalls, std::vector<std::string>{"cacheInterstitial()"});
  waitSeconds(3);
  EXPECT_TRUE(sameFrame(surfacePixels(), referenceShot("loading"))) << "the loading screen at 3 s";
  waitSeconds(4);
  EXPECT_EQ(scenesSince(journalMark_), std::vector<std::string>{"MainScreen"});
  EXPECT_TRUE(sameFrame(surfacePixels(), referenceShot("title"))) << "the title screen at 7 s";
  EXPECT_EQ(glErrorOnGlThread(), GL_NO_ERROR);
}

// The back key on the title ends the game; Android keeps the process and its next activity
// brings a new surface, on which a new run starts: the loading screen as at a cold start.
TEST_F(SurfaceRelaunch, ANewActivityAfterQuittingDrawsANewRunOnItsSurface) {
  waitSeconds(7);
  ASSERT_EQ(lastScene(), "MainScreen");
  nativeNoArgument(mainEnv, "nativeBackKey");
  ASSERT_FALSE(drawFrames(1));
  {
    jmethodID id = mainEnv->GetStaticMethodID(surfaceViewClass, "newActivity", "()Z");
    ASSERT_TRUE(mainEnv->CallStaticBooleanMethod(surfaceViewClass, id));
    failOnException(mainEnv, "TestSurfaceView.newActivity");
  }
  ASSERT_TRUE(drawFrames(1)) << "the new activity's first frame";
  EXPECT_EQ(lastScene(), "LoadingScreen");
  EXPECT_FALSE(journalSince(0, "music").empty()) << "the music plays again";
  waitSeconds(3 - 1.0 / 60);
  EXPECT_TRUE(sameFrame(surfacePixels(), referenceShot("loading"))) << "the loading screen at 3 s";
  waitSeconds(4);
  EXPECT_TRUE(sameFrame(surfacePixels(), referenceShot("title"))) << "the title screen at 7 s";
  EXPECT_EQ(glErrorOnGlThread(), GL_NO_ERROR);
}

TEST_F(SurfaceDrawing, ALostContextInTheMiddleOfALevelComesBackWithTheSamePicture) {
  ASSERT_EQ(lastScene(), "MainScreen");
  tap(521, 515);  // Play
  waitSeconds(9.5);
  tap(188, 245);  // level 1, horse care
  waitSeconds(8);
  ASSERT_EQ(lastScene(), "HorseView");
  // The lifter takes the dirt off the teeth; the step's burst follows.
  touchThenFrame(0, 916, 547);
  for (auto [x, y] : {std::pair{599, 504},
                      {650, 493},
                      {684, 503},
                      {720, 510},
                      {754, 534},
                      {763, 474},
                      {721, 445},
                      {674, 423},
                      {628, 424}}) {
    touchThenFrame(1, static_cast<float>(x), static_cast<float>(y));
  }
  touchThenFrame(2, 628, 424);
  waitSeconds(0.75);
  const acre::Image level = surfacePixels();
  ASSERT_TRUE(sameFrame(level, referenceShot("level"))) << "before the loss";

  // The context goes, a new one is made; a frame drawn before the library hears of it uses the
  // old context's names, and shows something else.
  ASSERT_TRUE(loseContext());
  ASSERT_TRUE(drawFrames(1));
  const FrameDifference stale = compareFrames(surfacePixels(), referenceShot("level_stale"));
  EXPECT_GT(stale.differing, kSurfaceWidth * kSurfaceHeight / 2)
      << "the old names drew the right picture: the test could not see the fault";
  while (glErrorOnGlThread() != GL_NO_ERROR) {
  }

  // onSurfaceCreated and onSurfaceChanged: the next frames are those of a game never lost.
  const size_t mark = engine().journal().events().size();
  callSurfaceVoid("surfaceCreatedAgain");
  ASSERT_TRUE(drawFrames(1));
  EXPECT_TRUE(sameFrame(surfacePixels(), referenceShot("level_after")));
  EXPECT_EQ(glErrorOnGlThread(), GL_NO_ERROR);
  waitSeconds(1);
  EXPECT_TRUE(sameFrame(surfacePixels(), referenceShot("level_later")));
  EXPECT_EQ(glErrorOnGlThread(), GL_NO_ERROR);
  // The game's state went on: the scene is the same, its sounds and timers too (the next
  // voice-over, compared with the runner's below).
  EXPECT_EQ(lastScene(), "HorseView");
  EXPECT_TRUE(scenesSince(mark).empty());
}

TEST_F(SurfaceDrawing, InTheBackgroundFramesDrawThePictureWithoutSteppingIt) {
  const double before = engine().director().time();
  callSurfaceVoid("onPause");
  ASSERT_TRUE(drawFrames(29));
  callSurfaceVoid("scribble");
  ASSERT_TRUE(drawFrames(1));
  EXPECT_EQ(engine().director().time(), before);
  EXPECT_TRUE(sameFrame(surfacePixels(), referenceShot("level_later")));
  callSurfaceVoid("onResume");
  waitSeconds(0.5);
  EXPECT_TRUE(sameFrame(surfacePixels(), referenceShot("resumed")));
  EXPECT_EQ(glErrorOnGlThread(), GL_NO_ERROR);
}

TEST_F(SurfaceDrawing, TheGameFromTheApkIsTheGameFromTheFolder) {
  // Everything the game did from launch, as the runner did it from the asset folder.
  EXPECT_EQ(eventLines(engine().journal().events()), referenceEventLines());
  EXPECT_TRUE(allErrors().empty()) << allErrors().front();
}

// --- An APK with something wrong with it --------------------------------------------------------

class ApkProblem : public JvmTest {};

TEST_F(ApkProblem, OneErrorLineAndTheGameGoesOn) {
  struct Case {
    const char* apk;     // the APK's file name
    const char* damage;  // what the test did to it
    const char* line;    // the one error line holds this
  };
  const Case cases[] = {
      {"missing-entry.apk", "none", "missing picture: Loading_loading.png"},
      {"game.apk", "truncated", "cannot read the assets of archive "},
      {"game.apk", "damaged",
       "unreadable picture: loading_LandScape_background.png: its CRC does not match"},
  };
  const Case* c = nullptr;
  for (const Case& k : cases) {
    if (fs::path(options.apk).filename() == k.apk && options.damage == k.damage) c = &k;
  }
  ASSERT_NE(c, nullptr) << "no case for " << options.apk << " " << options.damage;

  waitSeconds(3);
  const acre::Image loading = surfacePixels();
  waitSeconds(4);
  // The game went on to the title screen, drawing all the while.
  EXPECT_EQ(lastScene(), "MainScreen");
  EXPECT_EQ(glErrorOnGlThread(), GL_NO_ERROR);
  const std::vector<std::string> errors = allErrors();
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error line"
                                                  : errors.front() + " ... " + errors.back());
  EXPECT_TRUE(contains(errors[0], c->line)) << errors[0];
  if (options.damage == "truncated") {
    EXPECT_TRUE(contains(errors[0], "cut short")) << errors[0];
  }

  if (std::string(c->apk) == "missing-entry.apk") {
    // The frame is the runner's but for the caption, 240 x 60 at (436, 339), where the
    // placeholder's magenta and black squares stand.
    const FrameDifference d = compareFrames(loading, referenceShot("loading"));
    EXPECT_GT(d.differing, 0);
    const acre::Rect caption(436 - 120 - 2, 339 - 30 - 2, 240 + 4, 60 + 4);
    EXPECT_TRUE(caption.containsPoint(d.box.origin) &&
                caption.containsPoint({d.box.maxX(), d.box.maxY()}))
        << "pixels differ from (" << d.box.origin.x << ", " << d.box.origin.y << ") to ("
        << d.box.maxX() << ", " << d.box.maxY() << ")";
    int magenta = 0;
    for (size_t i = 0; i < loading.rgba.size(); i += 4) {
      magenta += loading.rgba[i] == 255 && loading.rgba[i + 1] == 0 && loading.rgba[i + 2] == 255;
    }
    EXPECT_GT(magenta, 0);
  }
}

// --- A host with an older copy of AcrelandNative ----------------------------------------------

class OlderJavaClass : public JvmTest {};

TEST_F(OlderJavaClass, TheOlderCallsStillLaunchAndStepTheGame) {
  // The entry hook said once which calls the host's class lacks, and registered the others.
  std::vector<std::string> lines;
  for (const std::string& e : errorsSince(0)) {
    if (contains(e, "does not declare")) lines.push_back(e);
  }
  ASSERT_EQ(lines.size(), 1u);
  for (const char* call :
       {"nativeSetApk (Ljava/lang/String;Ljava/lang/String;)V", "nativeSurfaceCreated ()V",
        "nativeSurfaceChanged (II)V", "nativeDrawFrame (F)Z"}) {
    EXPECT_TRUE(contains(lines[0], call)) << call << " in " << lines[0];
  }
  EXPECT_FALSE(contains(lines[0], "nativeFrame (F)Z")) << lines[0];
  // nativeLaunch worked (the fixture checks it); nativeFrame steps the game to the title screen.
  runFrames(mainEnv, 6.5);
  EXPECT_EQ(scenesSince(journalMark_), std::vector<std::string>{"MainScreen"});
}

// --- The process: the VM, the app's classes and the launch ------------------------------------

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* key) -> const char* {
      const std::string prefix = std::string(key) + "=";
      return a.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
    };
    if (const char* v = value("--boot")) o.bootDir = v;
    if (const char* v = value("--app")) o.appDirs = split(v, ',');
    if (const char* v = value("--libdir")) o.libDir = v;
    if (const char* v = value("--assets")) o.assetDir = v;
    if (const char* v = value("--host")) o.host = v;
    if (const char* v = value("--launch")) o.launch = v;
    if (const char* v = value("--apk")) o.apk = v;
    if (const char* v = value("--damage")) o.damage = v;
    if (const char* v = value("--reference")) o.reference = v;
  }
  return o;
}

void startVm(const Options& o) {
  std::string classPath = "-Djava.class.path=" + o.bootDir;
  std::string libraryPath = "-Djava.library.path=" + o.libDir;
  JavaVMOption options[] = {
      {const_cast<char*>(classPath.c_str()), nullptr},
      {const_cast<char*>(libraryPath.c_str()), nullptr},
      // The VM checks every JNI call the library makes and reports misuse.
      {const_cast<char*>("-Xcheck:jni"), nullptr},
  };
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_6;
  args.nOptions = static_cast<jint>(std::size(options));
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&mainEnv), &args) != JNI_OK) {
    std::fprintf(stderr, "cannot create the Java VM\n");
    std::exit(2);
  }
  hostLogClass = globalClass(mainEnv, mainEnv->FindClass("acreland/jvmtest/HostLog"));
  failOnException(mainEnv, "finding HostLog");

  // The app starts: its loader loads the library, whose entry hook runs now.
  jclass boot = mainEnv->FindClass("acreland/jvmtest/AppBoot");
  failOnException(mainEnv, "finding AppBoot");
  jclass stringClass = mainEnv->FindClass("java/lang/String");
  jobjectArray dirs =
      mainEnv->NewObjectArray(static_cast<jsize>(o.appDirs.size()), stringClass, nullptr);
  for (size_t i = 0; i < o.appDirs.size(); ++i) {
    mainEnv->SetObjectArrayElement(dirs, static_cast<jsize>(i), javaString(mainEnv, o.appDirs[i]));
  }
  jmethodID start =
      mainEnv->GetStaticMethodID(boot, "start", "([Ljava/lang/String;)Ljava/lang/ClassLoader;");
  jobject loader = mainEnv->CallStaticObjectMethod(boot, start, dirs);
  failOnException(mainEnv, "starting the app");
  appLoader = mainEnv->NewGlobalRef(loader);
  nativeClass = appClass(mainEnv, "com.meadowkit.tinybarnlot.AcrelandNative");
  gameStoreClass = appClass(mainEnv, "com.meadowkit.tinybarnlot.GameStore");
  if (o.launch == "surface") {
    registerEglSurface(mainEnv);
    surfaceViewClass = appClass(mainEnv, "com.meadowkit.tinybarnlot.TestSurfaceView");
  }
}

// The APK the game reads: the one packed by the build, or a copy the test damages first.
std::string apkToRead(const Options& o, const fs::path& dir) {
  if (o.damage == "none") return o.apk;
  const std::string good = readFile(o.apk);
  std::string bytes = good;
  if (o.damage == "truncated") {
    bytes = good.substr(0, good.size() / 2);
  } else if (o.damage == "damaged") {
    // One byte in the middle of the loading screen's background, a stored entry.
    const std::string picture = readFile(fs::path(o.assetDir) / "loading_LandScape_background.png");
    const size_t at = good.find(picture);
    if (picture.empty() || at == std::string::npos) {
      std::fprintf(stderr, "the background is not stored in %s\n", o.apk.c_str());
      std::exit(2);
    }
    bytes[at + picture.size() / 2] ^= 0x5a;
  }
  fs::create_directories(dir);
  const fs::path copy = dir / ("damaged-" + fs::path(o.apk).filename().string());
  std::ofstream(copy, std::ios::binary) << bytes;
  return copy.string();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  options = parseOptions(argc, argv);
  if (options.bootDir.empty() || options.appDirs.empty() || options.libDir.empty()) {
    std::fprintf(stderr,
                 "usage: %s --host=NAME --boot=DIR --app=DIR[,DIR] --libdir=DIR --assets=DIR\n",
                 argv[0]);
    return 2;
  }
  acre::android::setLogObserver([](LogPriority p, const std::string& tag, const std::string& msg) {
    std::lock_guard lock(logMutex);
    logLines.push_back({p, tag, msg});
  });

  std::string temp = (fs::temp_directory_path() / "acreland-jvm-XXXXXX").string();
  if (!::mkdtemp(temp.data())) {
    std::perror("mkdtemp");
    return 2;
  }
  writableDir = temp;

  startVm(options);
  // The host's onCreate and its first drawing surface.
  nativeSetWritablePath(mainEnv, writableDir.string());
  if (options.launch == "surface") {
    // The host's onCreate names the APK; its GLSurfaceView then starts the game on its thread.
    const std::string apk = apkToRead(options, writableDir.string() + "-apk");
    {
      LocalFrame frame(mainEnv);
      jmethodID id = mainEnv->GetStaticMethodID(nativeClass, "nativeSetApk",
                                                "(Ljava/lang/String;Ljava/lang/String;)V");
      mainEnv->CallStaticVoidMethod(nativeClass, id, javaString(mainEnv, apk),
                                    javaString(mainEnv, "assets"));
      failOnException(mainEnv, "nativeSetApk");
    }
    launchedOk = surfaceStart() && AndroidPlatform::get().launched();
  } else {
    launchAssetDir = options.assetDir;
    launchedOk = nativeLaunch(mainEnv, options.assetDir, 1920, 1080);
  }
  launchCalls = hostCalls();

  std::printf("host variant: %s\n", options.host.c_str());
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(writableDir, ec);
  fs::remove_all(writableDir.string() + "-apk", ec);
  return result;
}
