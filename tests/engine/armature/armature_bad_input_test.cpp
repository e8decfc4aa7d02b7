// Broken armature files, each registered through the store: a diagnostic, a usable (maybe empty)
// armature that plays, advances and draws, and never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/core/diagnostics.h"
#include "engine/render/draw_list.h"
#include "engine/scene/director.h"
#include "tests/support/temp_asset_folder.h"
#include "tests/support/headless_app.h"

namespace {

// A valid file with one bone and one animation; each case swaps one piece of it.
std::string armatureFile(std::string_view size = "[10, 10]", std::string_view bone = R"(
    { "name": "body", "picture": "data/pic/body.png", "x": 5 })",
                         std::string_view animation = R"(
    { "name": "Run", "duration": 10, "loop": true,
      "tracks": { "body": [ { "frame": 0 }, { "frame": 10, "y": 10 } ] } })") {
  // The pieces are pasted in as raw JSON text, unchecked and unescaped. That lets a case pass a
  // wrong type, or two bones separated by a comma in the one bone argument.
  return std::string(R"({ "format": "pawsprint-armature", "version": 1,
  "armature": { "name": "ANIMBroken", "size": )") +
         std::string(size) + R"(, "bones": [)" + std::string(bone) + R"(], "animations": [)" +
         std::string(animation) + "] } }";
}

// Gives the cases a clean armature store and a data folder that holds the one picture the default
// bone names, so a case fails to load only what it breaks itself.
class ArmatureBadInputTest : public testing_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    allowMissingAssets();
    // The store is shared by the whole process, so it is emptied before and after the test.
    engine::ArmatureDataStore::instance().clear();
    assets.makeDataDirectory();
    assets.write("data/pic/body.png", testing_support::pngHeader(8, 8));
  }
  void TearDown() override {
    engine::ArmatureDataStore::instance().clear();
    HeadlessApp::TearDown();
  }
  test_assets::TempAssetFolder assets{"armature-bad"};
};

TEST_F(ArmatureBadInputTest, EachGivesADiagnosticAndAUsableArmature) {
  using Check = std::function<void(const engine::Armature&)>;
  // Expected when the file is refused, and also for the frameRate case, whose armature registers
  // but lists no bones.
  const auto empty = [](const engine::Armature& armature) {
    EXPECT_TRUE(armature.getBones().empty());
    EXPECT_EQ(armature.getContentSize(), (engine::Size{0, 0}));
  };
  // Returns a check that holds its own copy of x, because it runs long after this call has
  // returned. The x it compares is the bone's pose after ten frames of play, not the value in the
  // file.
  const auto bodyX = [](float x) {
    return [x](const engine::Armature& armature) {
      ASSERT_NE(armature.getBone("body"), nullptr);
      EXPECT_FLOAT_EQ(armature.getBone("body")->getTransform().x, x);
    };
  };
  // An empty current name means play("Run") found nothing to start: the bad duration cost the
  // animation, while the bone stayed.
  const auto noRun = [](const engine::Armature& armature) {
    EXPECT_EQ(armature.getCurrentAnimationName(), "");
    EXPECT_EQ(armature.getBones().size(), 1u);
  };
  const std::string good = armatureFile();
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    bool registers;                   // whether the store finds a usable armature
    Check check;
  };
  // Two levels of damage. A fault in the envelope (unparsable text, wrong format or version, no
  // armature object, no usable name) makes registration fail. A fault inside a named armature
  // costs only the broken part, and registration still succeeds. The random bytes are given with
  // their length because the zero among them would otherwise end the string early.
  const Case cases[] = {
      {"no file", std::nullopt, false, empty},
      {"empty file", "", false, empty},
      {"truncated", good.substr(0, good.size() / 2), false, empty},
      {"random bytes", std::string("\x89\x01\xff{[\"\0\x7f", 9), false, empty},
      {"a JSON array", "[1, 2, 3]", false, empty},
      {"another format", R"({"format": "pawsprint-layout", "version": 1, "armature": {}})", false,
       empty},
      {"version 2", R"({"format": "pawsprint-armature", "version": 2, "armature": {}})", false,
       empty},
      {"armature not an object",
       R"({"format": "pawsprint-armature", "version": 1, "armature": "ANIMBroken"})", false, empty},
      {"name a number",
       R"({"format": "pawsprint-armature", "version": 1, "armature": {"name": 7}})", false, empty},
      {"frameRate zero",
       R"({"format": "pawsprint-armature", "version": 1, "frameRate": 0,
           "armature": {"name": "ANIMBroken", "animations": []}})",
       true, empty},
      {"negative size", armatureFile("[-5, 10]"), true,
       [](const engine::Armature& armature) {
         // One bad side voids the whole size: the valid height of 10 is dropped along with the -5.
         EXPECT_EQ(armature.getContentSize(), (engine::Size{0, 0}));
       }},
      {"huge size", armatureFile("[1e300, 10]"), true,
       [](const engine::Armature& armature) {
         // 1e300 is beyond the range of a float, which ends near 3.4e38. The bone case with x at
         // -1e30 would still fit a float, yet it is read as 0 too.
         EXPECT_EQ(armature.getContentSize(), (engine::Size{0, 0}));
       }},
      {"size of three", armatureFile("[1, 2, 3]"), true,
       [](const engine::Armature& armature) {
         // A list of the wrong length is not cut down to its first two numbers.
         EXPECT_EQ(armature.getContentSize(), (engine::Size{0, 0}));
       }},
      {"x a string", armatureFile("[10, 10]", R"({"name": "body", "x": "five"})"), true, bodyX(0)},
      {"x huge", armatureFile("[10, 10]", R"({"name": "body", "x": -1e30})"), true, bodyX(0)},
      {"bone without a name", armatureFile("[10, 10]", R"({"x": 5})"), true,
       [](const engine::Armature& armature) { EXPECT_TRUE(armature.getBones().empty()); }},
      {"bones not an array",
       R"({"format": "pawsprint-armature", "version": 1,
           "armature": {"name": "ANIMBroken", "bones": {"body": {}}}})",
       true, [](const engine::Armature& armature) { EXPECT_TRUE(armature.getBones().empty()); }},
      {"two bones of one name",
       armatureFile("[10, 10]", R"({"name": "body", "x": 5}, {"name": "body", "x": 9})"), true,
       bodyX(5)},  // the first is kept
      {"unknown parent", armatureFile("[10, 10]", R"({"name": "body", "parent": "ghost"})"), true,
       [](const engine::Armature& armature) {
         // ASSERT leaves only this lambda, which is enough to keep the next line from
         // dereferencing null. The bone itself survives as a root bone.
         ASSERT_NE(armature.getBone("body"), nullptr);
         EXPECT_EQ(armature.getBone("body")->getParentBone(), nullptr);
       }},
      {"picture a number", armatureFile("[10, 10]", R"({"name": "body", "picture": 3})"), true,
       [](const engine::Armature& armature) {
         EXPECT_EQ(armature.getBone("body")->getPicture(), nullptr);
       }},
      {"missing picture", armatureFile("[10, 10]", R"({"name": "body", "picture": "data/x.png"})"),
       true,
       [](const engine::Armature& armature) {
         // A well-formed path to an absent file ends like a picture of the wrong type: the bone
         // stays and has no picture.
         EXPECT_EQ(armature.getBone("body")->getPicture(), nullptr);
       }},
      {"negative duration",
       armatureFile("[10, 10]", R"({"name": "body"})", R"({"name": "Run", "duration": -10})"), true,
       noRun},
      {"huge duration",
       armatureFile("[10, 10]", R"({"name": "body"})", R"({"name": "Run", "duration": 1e15})"),
       true, noRun},
      {"duration a string",
       armatureFile("[10, 10]", R"({"name": "body"})", R"({"name": "Run", "duration": "10"})"),
       true, noRun},
      {"key frame past the duration",
       armatureFile("[10, 10]", R"({"name": "body", "x": 5})",
                    R"({"name": "Run", "duration": 10, "loop": true,
                        "tracks": {"body": [{"frame": 0, "x": 1}, {"frame": 99, "x": 50}]}})"),
       true, bodyX(6)},
      {"key frames out of order",
       armatureFile("[10, 10]", R"({"name": "body", "x": 5})",
                    R"({"name": "Run", "duration": 10, "loop": true,
                        "tracks": {"body": [{"frame": 5, "x": 1}, {"frame": 2, "x": 50}]}})"),
       true, bodyX(6)},
      {"track of an unknown bone",
       armatureFile("[10, 10]", R"({"name": "body", "x": 5})",
                    R"({"name": "Run", "duration": 10, "tracks": {"tail": [{"frame": 0}]}})"),
       true, bodyX(5)},
      {"opacity out of range",
       armatureFile("[10, 10]", R"({"name": "body"})",
                    R"({"name": "Run", "duration": 10,
                        "tracks": {"body": [{"frame": 0, "opacity": 300}]}})"),
       true,
       [](const engine::Armature& armature) {
         // The track has a single key frame, so its opacity holds for the whole animation; the 300
         // arrives as 255.
         EXPECT_FLOAT_EQ(armature.getBone("body")->getOpacity(), 255);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both resets keep the cases apart. The count checked below must come from this case alone,
    // and the store does not read a path again while it is registered, so without the clear a
    // later case could get an earlier file's armature.
    engine::Diagnostics::instance().reset();
    engine::ArmatureDataStore::instance().clear();
    const std::string path = "data/pic/broken.ExportJson";
    if (c.file) {
      assets.write(path, *c.file);
    } else {
      // The cases share one path, so a file left there would stand in for the missing one.
      assets.remove(path);
    }
    EXPECT_EQ(engine::ArmatureDataStore::instance().addArmatureFile(path), c.registers);
    // Checked before create() and play(), which raise diagnostics of their own for unknown names.
    // Unreadable content counts here just as an absent file does.
    EXPECT_GE(engine::Diagnostics::instance().missingFileCount(), 1u);

    auto armature = engine::Armature::create("ANIMBroken");
    ASSERT_NE(armature, nullptr);
    // Taken before the move, which leaves the pointer empty; the scene keeps the node alive for
    // the checks.
    engine::Armature& shown = *armature;
    runScene().addChild(std::move(armature));
    shown.play("Run");
    // Ten frames are one full turn of the looping ten-frame animations. Key frames add to the rest
    // pose: in the two cases with bad key frames, rest x 5 plus the 1 of the first key gives the
    // expected 6, and the 50 of the second never shows.
    frames(10);
    engine::DrawList list;
    // The commands are not inspected; drawing has only to get through the damaged armature.
    engine::Director::instance().drawScene(list);
    c.check(shown);
  }
}

}  // namespace
