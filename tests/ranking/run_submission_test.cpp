// Runs against the real service: honest proofs of runs the desktop program's autopilot played are
// played again and counted, and every forgery tried on the way (bare values, altered claims and
// starts, cut, swollen, garbage and endless proofs, other rules, the same run twice) is refused
// and reaches no world board, also while a flood of hostile proofs keeps the verifiers busy.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "desktop/program.h"
#include "engine/core/files.h"
#include "tests/ranking/api_client.h"
#include "tests/ranking/service_process.h"
#include "tests/support/temp_folder.h"

namespace {

using nlohmann::json;
using ranking_test::Answer;
using ranking_test::ApiClient;
using ranking_test::ServiceProcess;

// Serves both as the autopilot's difficulty and as the number of the Hard board, so it also
// indexes the result of playersOnBoards.
constexpr int kHard = 2;

// The proof of the one run the autopilot plays on Hard with `seed` (a run ends well within a
// minute there).
std::string playedProof(const testing_support::TempFolder& folder, int seed) {
  // A folder for each seed, so that the file read back at the end, run-1.proof, belongs to this
  // run and not to an earlier one.
  const std::string proofs = folder.file("proofs-" + std::to_string(seed));
  std::filesystem::create_directories(proofs);
  desktop::Options options;
  options.headless = true;
  // 3600 frames, one minute at 60 a second, as the most the program is given to finish the run.
  options.frames = 60 * 60;
  options.width = 320;
  options.height = 180;
  options.seed = static_cast<std::uint64_t>(seed);
  // Each seed has its own save, so progress made in one run does not carry into the next.
  options.saveDirectory = folder.file("save-" + std::to_string(seed));
  // Resolved against the working directory: the tests have to be started from the folder that
  // holds `data`.
  options.dataDirectory = std::filesystem::absolute("data").string();
  options.language = "en";
  options.autoplayDifficulty = kHard;
  options.runProofFolder = proofs;
  std::ostringstream out;
  // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a function
  // returning a string. A run that failed leaves an empty proof, which the forgery test asserts
  // against first.
  EXPECT_EQ(desktop::runProgram(options, out), 0);
  return engine::readFile(proofs + "/run-1.proof").value_or("");
}

// The value of the line `key` of a proof.
std::string field(const std::string& proof, const std::string& key) {
  // The newline before and the space after make the match a whole key: "fish" does not find
  // "fish-gained". A key on the very first line has no newline before it and is not found.
  const std::size_t at = proof.find("\n" + key + " ");
  if (at == std::string::npos) return "";
  // Skips the newline, the key and the space: "fish" found at 100 has its value at 106. On a last
  // line without a newline the length computed below is huge, and substr cuts it to what is there.
  const std::size_t start = at + key.size() + 2;
  return proof.substr(start, proof.find('\n', start) - start);
}

// `proof` with the line `key` set to `value`.
std::string withField(std::string proof, const std::string& key, const std::string& value) {
  const std::size_t at = proof.find("\n" + key + " ");
  // An absent key gives the proof back unchanged. A forgery with a misspelled key would thus be
  // sent as the honest run, and its status check would fail.
  if (at == std::string::npos) return proof;
  const std::size_t start = at + key.size() + 2;
  proof.replace(start, proof.find('\n', start) - start, value);
  return proof;
}

std::string plus(const std::string& number, long long more) {
  // std::stoll throws on an empty string, so the field a number comes from must exist in the
  // proof.
  return std::to_string(std::stoll(number) + more);
}

std::string runBody(const std::string& proof) {
  // dump escapes the proof's newlines and throws on invalid UTF-8, so what is passed here, the
  // garbage included, must stay valid UTF-8.
  return json{{"proof", proof}}.dump();
}

// Playing runs is slow, so three are played once for the suite and shared by its tests, which only
// copy and alter them. What a service counts stays apart, because every start gets a fresh
// database; without that a run counted in one test would be a copy in the next.
class RunSubmission : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing_support::TempFolder("pawsprint-run-submission");
    // The flood test sends every proof here under its own player and expects three on the Hard
    // board, so its number has to follow this list.
    for (const int seed : {5, 6, 7}) {
      proofs_.push_back(playedProof(*folder_, seed));
    }
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
    // SetUpTestSuite appends, so when the suite is set up again, as with --gtest_repeat, proofs
    // left here would come before the new ones.
    proofs_.clear();
  }

  // Limits of 100000 requests a second keep the rate limiter out of these tests: a 429 then comes
  // from the check of play time against passed time.
  std::unique_ptr<ServiceProcess> start(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{
        "--db",           folder_->file("ranking-" + std::to_string(++services_) + ".sqlite3"),
        "--player-rate",  "100000/1",
        "--address-rate", "100000/1",
        "--read-rate",    "100000/1"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto service = std::make_unique<ServiceProcess>(arguments, folder_->file("service.log"));
    EXPECT_TRUE(service->started());
    return service;
  }

  // Players listed on each of the nine boards.
  static std::vector<int> playersOnBoards(ApiClient& api) {
    std::vector<int> players;
    const Answer standings = api.get("/v1/standings");
    // The vector's index is used as the board number, which relies on the standings listing the
    // boards in that order.
    for (const json& board : standings.body["boards"]) {
      players.push_back(board["players"].get<int>());
    }
    return players;
  }

  static testing_support::TempFolder* folder_;
  static std::vector<std::string> proofs_;
  static int services_;  // each service its own database
};

testing_support::TempFolder* RunSubmission::folder_ = nullptr;
std::vector<std::string> RunSubmission::proofs_;
int RunSubmission::services_ = 0;

// The body is a function because it is made from the honest proof only when sent. The path has a
// default, as just the bare values go elsewhere.
struct Forgery {
  const char* name;
  std::function<std::string(const std::string& proof)> body;  // the request's body
  int status;
  const char* says;  // a part of the answer's error
  const char* path = "/v1/runs";
};

TEST_F(RunSubmission, EveryForgeryIsRefusedAndReachesNoBoard) {
  const std::string& honest = proofs_.at(0);
  // With an empty proof many rows would still be refused, but for the wrong reason.
  ASSERT_FALSE(honest.empty());
  ASSERT_FALSE(field(honest, "meters").empty());
  // Gives a function that reads the old value of `key`, passes it through `value` and writes the
  // result back: with more(1), a proof of 812 meters claims 813. Both are captured by copy, as the
  // function outlives this call.
  const auto forged = [](std::string key, std::function<std::string(const std::string&)> value) {
    return [key, value](const std::string& proof) {
      return runBody(withField(proof, key, value(field(proof, key))));
    };
  };
  const auto set = [](std::string value) { return [value](const std::string&) { return value; }; };
  const auto more = [](long long by) {
    return [by](const std::string& number) { return plus(number, by); };
  };
  // Two hours claimed for a run paused at its start and never resumed.
  const auto endless = [](const std::string& proof) {
    // Keeps the header and drops the recorded inputs, which the single pause at frame 300
    // replaces.
    std::string head = proof.substr(0, proof.find("# pawsprint input record 1"));
    // 2 hours × 3600 seconds × 60 frames.
    head = withField(head, "frames", "432000");
    return runBody(head + "# pawsprint input record 1\n300 pause\n");
  };
  // Altered claims leave the replay itself intact, so the answer says where the replay ends. An
  // altered start or input record makes the replay another one, or none. The text expected beside
  // the status shows that a row failed for its own reason, since many share 422.
  const std::vector<Forgery> forgeries{
      {"bare values",
       [](const std::string&) {
         return ApiClient::values({{kHard, 999999999}}).dump();
       },
       410, "no longer taken", "/v1/scores"},
      {"a longer distance claimed", forged("meters", more(1)), 422, "replay ends"},
      {"more fish claimed", forged("fish", more(5)), 422, "replay ends"},
      {"more fish gained claimed", forged("fish-gained", more(500)), 422, "replay ends"},
      {"more jumps claimed", forged("jumps", more(3)), 422, "replay ends"},
      {"a longer run claimed", forged("frames", more(600)), 422, "replay ends"},
      {"another course seed", forged("seed", more(1)), 422, "refused"},
      {"another difficulty", forged("difficulty", set("0")), 422, "refused"},
      {"the secret variant", forged("secret", set("1")), 422, "refused"},
      {"a cat with an extra life", forged("cat", set("8")), 422, "refused"},
      {"a ride with an extra life", forged("ride", set("5")), 422, "refused"},
      {"flicks no finger reaches",
       [](const std::string& proof) {
         std::string changed = proof;
         for (const char* key : {"flick-up", "flick-right", "flick-down", "flick-left"}) {
           changed = withField(changed, key, "2048");
         }
         return runBody(changed);
       },
       422, "refused"},
      {"rules the service lacks", forged("rules", set("99")), 422, "update the game"},
      {"cut short in its inputs",
       [](const std::string& proof) { return runBody(proof.substr(0, proof.size() * 3 / 4)); }, 422,
       "refused"},
      {"only its header",
       [](const std::string& proof) {
         return runBody(proof.substr(0, proof.find("# pawsprint input record 1")));
       },
       422, "no input record"},
      {"swollen past a megabyte",
       [](const std::string& proof) { return runBody(proof + std::string(1200 * 1024, '#')); }, 413,
       "larger than"},
      {"garbage",
       [](const std::string&) {
         // Split after \x7f because the E is a hex digit and would be read into the escape. The
         // length is 1 + 3 + 2 + 5 bytes.
         return runBody(
             std::string("\x7f"
                         "ELF\x01\x02 junk",
                         11));
       },
       422, "refused"},
      {"not JSON", [](const std::string& proof) { return proof; }, 400, "JSON"},
      {"no proof",
       [](const std::string&) {
         return json{{"name", "Mike"}}.dump();
       },
       422, "proof"},
      {"a proof that is not a string",
       [](const std::string&) {
         return json{{"proof", 12}}.dump();
       },
       422, "proof"},
      {"never ending", endless, 422, "refused"},
      {"an input after its end",
       [](const std::string& proof) {
         // With a run of 1500 frames this touch comes at 1600. It becomes a line of its own only
         // because the proof ends in a newline.
         return runBody(proof + plus(field(proof, "frames"), 100) + " touch began 0 1024 700\n");
       },
       422, "after the run's last frame"},
      {"frames going backwards",
       [](const std::string& proof) { return runBody(proof + "1 touch began 0 1024 700\n"); }, 422,
       "must not decrease"},
      {"a line given twice",
       [](const std::string& proof) {
         std::string twice = proof;
         // The + 1 steps over the newline that was found, so the false line stands whole before
         // the true one. A reader keeping the first would believe 1, one keeping the last the real
         // distance.
         twice.insert(twice.find("\nmeters ") + 1, "meters 1\n");
         return runBody(twice);
       },
       422, "twice"},
      {"a screen no device has", forged("screen", set("1 1")), 422, "screen"},
      {"an unknown event in its inputs",
       [](const std::string& proof) {
         // Placed on the last frame, neither after the end nor going backwards, so that only the
         // unknown name can be the reason.
         return runBody(proof + field(proof, "frames") + " teleport 9000\n");
       },
       422, "teleport"},
  };
  // The short limit on verifying keeps the never-ending proof from holding up the test.
  const auto service = start({"--verify-seconds", "5"});
  ApiClient api(service->port());
  for (const Forgery& forgery : forgeries) {
    SCOPED_TRACE(forgery.name);
    // A new player for each forgery, so that nothing an earlier one left behind can explain the
    // answer.
    const Answer answer = api.post(forgery.path, ranking_test::newToken(), forgery.body(honest));
    EXPECT_EQ(answer.status, forgery.status) << answer.body.dump();
    // value() throws on anything but an object. An answer of another kind gives an empty text here
    // and fails the search below.
    const std::string error = answer.body.is_object() ? answer.body.value("error", "") : "";
    EXPECT_NE(error.find(forgery.says), std::string::npos) << error;
  }
  // The honest proof itself, refused for want of a player, so the boards must still be empty
  // afterwards.
  EXPECT_EQ(api.post("/v1/runs", "", runBody(honest)).status, 401) << "no player id";
  EXPECT_EQ(playersOnBoards(api), std::vector<int>(9, 0)) << "a forgery reached a board";
  // Each refusal says why in the log, for the operators.
  const std::string log = engine::readFile(folder_->file("service.log")).value_or("");
  EXPECT_NE(log.find("refused: the run claims"), std::string::npos);
}

// The steps build on each other on one service: the run is counted, then sent again by its owner,
// then copied by another, and after each the totals must stand where the first submission put
// them.
TEST_F(RunSubmission, AnHonestRunCountsOnceWhoeverSendsItAndTimeIsNotOvercredited) {
  const std::string& honest = proofs_.at(0);
  const auto service = start();
  ApiClient api(service->port());
  const std::string mike = ranking_test::newToken();
  const Answer counted =
      api.post("/v1/runs", mike, json{{"proof", honest}, {"name", "Mike"}}.dump());
  ASSERT_EQ(counted.status, 200) << counted.body.dump();
  EXPECT_EQ(counted.body["counted"], true);
  const long long meters = std::stoll(field(honest, "meters"));
  EXPECT_EQ(counted.body["run"]["meters"], meters);
  const Answer hard = api.get("/v1/boards/hard", mike);
  EXPECT_EQ(hard.body["you"]["value"], meters);
  EXPECT_EQ(hard.body["rows"][0]["name"], "Mike");
  EXPECT_EQ(api.get("/v1/boards/total-distance", mike).body["you"]["value"], meters);
  EXPECT_EQ(api.get("/v1/boards/trophies", mike).body["you"]["value"], 1) << "the first play";

  // Again, as after a lost answer: acknowledged, counted once.
  const Answer again = api.post("/v1/runs", mike, runBody(honest));
  EXPECT_EQ(again.status, 200);
  // The 200 lets a client take the run off its queue, while false says that the totals did not
  // move.
  EXPECT_EQ(again.body["counted"], false);
  // By another id, as it is or with a comment, an idle touch or an option that changes nothing:
  // refused.
  const std::string copier = ranking_test::newToken();
  // Turned to the other value whatever the proof holds, so that the copy really differs.
  const std::string flipped = field(honest, "weather-effect") == "1" ? "0" : "1";
  // Each copy but the first differs in its bytes and still plays the same run, so comparing the
  // proofs' text or a hash of it would let them through.
  for (const std::string& copy : {honest, "# copied\n" + honest,
                                  honest + field(honest, "frames") + " touch cancelled 9 1 1\n",
                                  withField(honest, "weather-effect", flipped)}) {
    const Answer copied = api.post("/v1/runs", copier, runBody(copy));
    EXPECT_EQ(copied.status, 409) << copied.body.dump();
  }
  EXPECT_EQ(api.get("/v1/boards/total-distance", mike).body["you"]["value"], meters);
  EXPECT_EQ(playersOnBoards(api)[kHard], 1);

  // A second run right after the first: more play than time has passed, so it waits.
  const Answer tooSoon = api.post("/v1/runs", mike, runBody(proofs_.at(1)));
  EXPECT_EQ(tooSoon.status, 429) << tooSoon.body.dump();
  // std::stoi throws on an empty string. The "0" makes a missing header fail the comparison
  // instead.
  EXPECT_GE(std::stoi(tooSoon.retryAfter.empty() ? "0" : tooSoon.retryAfter), 1);
  EXPECT_EQ(api.get("/v1/boards/total-distance", mike).body["you"]["value"], meters);

  // The board's best run comes with its proof, to be watched.
  const Answer best = api.get("/v1/boards/hard/best-run");
  ASSERT_EQ(best.status, 200);
  EXPECT_EQ(best.body["proof"], honest);
  EXPECT_EQ(best.body["name"], "Mike");
  EXPECT_EQ(api.get("/v1/boards/easy/best-run").status, 404);
  // The copier's submissions were refused, so there is no run of its own to show, although the
  // board has one.
  EXPECT_EQ(api.get("/v1/boards/hard/best-run?mine=1", copier).status, 404);
}

// The forgeries are made from the same runs the honest players send. A refused one must therefore
// not mark its run as used, or the honest proof would be taken for a copy.
TEST_F(RunSubmission, HonestRunsAreCountedWhileAFloodOfLongForgeriesIsRefused) {
  const auto service = start({"--verifiers", "2"});
  std::atomic<bool> flooding = true;
  std::atomic<int> forgeriesCounted = 0;
  std::atomic<int> forgeriesRefused = 0;
  // Each forgery costs a whole replay before it is found out.
  std::vector<std::thread> flood;
  // Six senders against two verifiers keep work waiting. Thread modulo three gives each proof two
  // forgers. `thread` is captured by value because the loop goes on changing it.
  for (int thread = 0; thread < 6; ++thread) {
    flood.emplace_back([&, thread] {
      ApiClient api(service->port());
      const std::string& proof = proofs_.at(static_cast<std::size_t>(thread) % proofs_.size());
      while (flooding) {
        // Whatever is not a 200 is counted as refused, an answer that the service is busy
        // included.
        const Answer answer =
            api.post("/v1/runs", ranking_test::newToken(),
                     runBody(withField(proof, "meters", plus(field(proof, "meters"), 7))));
        (answer.status == 200 ? forgeriesCounted : forgeriesRefused)++;
      }
    });
  }
  ApiClient api(service->port());
  for (const std::string& proof : proofs_) {
    Answer answer;
    // The service may be busy: the game's queue tries again later, as this does.
    for (int attempt = 0; attempt < 50; ++attempt) {
      // A new player each time, as one player sending three runs in a row would be told to wait.
      answer = api.post("/v1/runs", ranking_test::newToken(), runBody(proof));
      if (answer.status != 503) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(answer.status, 200) << answer.body.dump();
  }
  // Must come before the joins, or the senders would loop for ever. The checks above are EXPECT
  // for the same care: an ASSERT would return with threads unjoined, which ends the process.
  flooding = false;
  for (std::thread& thread : flood) {
    thread.join();
  }
  EXPECT_EQ(forgeriesCounted, 0);
  EXPECT_GT(forgeriesRefused, 0);
  EXPECT_EQ(playersOnBoards(api)[kHard], 3) << "the honest runs and nothing else";
}

}  // namespace
