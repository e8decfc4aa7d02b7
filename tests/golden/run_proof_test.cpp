// Run proofs from the golden replays' runs: the desktop's session records each run's proof as the
// game reports its start and end, and the service's verifier program, in its limited worker,
// plays the proof again to the same outcome.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/host_activity.h"
#include "ranking/service/verifier_pool.h"
#include "sdl/run_proof.h"
#include "sdl/run_proof_methods.h"
#include "tests/golden/golden_world.h"

namespace golden {
namespace {

ranking::VerifierSettings verifierSettings() {
  ranking::VerifierSettings settings;
  settings.program = PAWSPRINT_VERIFIER;
  settings.dataDirectory = std::getenv("PAWSPRINT_DATA");
  settings.wallTime = std::chrono::seconds(60);  // sanitised builds are slow
  settings.cpuSeconds = 60;
  return settings;
}

class RunProofs : public GoldenWorld {
 protected:
  // Plays the named replay once and returns the proofs in the order the session handed them over.
  // The list is empty when the replay can't be loaded, which `loadReplay` has already recorded as
  // a test failure, or when no run in it yielded a proof.
  std::vector<std::string> proofsOf(const std::string& name) {
    std::vector<std::string> proofs;
    const auto replay = loadReplay(name);
    if (!replay) {
      return proofs;
    }
    namespace activity = pawsprint::host_activity;
    // Registration goes in the `prepare` hook, which runs before the first frame, so the methods
    // are in place before the game can report a run's start.
    play(*replay, [&](sdl::Session& session) {
      sdl::registerRunProofMethods(
          host,
          {activity::kClassName, activity::kRunBegan, activity::kRunEnded,
           activity::kTextSignature},
          session, [&proofs](std::string proof) { proofs.push_back(std::move(proof)); });
    });
    return proofs;
  }
};

TEST_F(RunProofs, EveryGoldenRunIsPlayedAgainToItsOutcome) {
  ranking::VerifierPool verifier(verifierSettings());
  for (const std::string name : {"runeasy", "runnormal", "runhard"}) {
    SCOPED_TRACE(name);
    const auto proofs = proofsOf(name);
    // Without this check an empty list would skip the loop below and the test would pass having
    // verified nothing.
    ASSERT_FALSE(proofs.empty()) << "the replay's run made no proof";
    for (const std::string& proof : proofs) {
      const auto parsed = sdl::parseRunProof(proof);
      ASSERT_TRUE(std::holds_alternative<sdl::RunProof>(parsed));
      const auto& fields = std::get<sdl::RunProof>(parsed).fields;
      // The verifier gets the proof's whole text; the fields parsed here serve only as the
      // expected values.
      const ranking::Verdict verdict = verifier.verify(proof);
      ASSERT_EQ(verdict.status, ranking::Verdict::Status::Verified) << verdict.reason << "\n"
                                                                    << proof;
      const auto answer = nlohmann::json::parse(verdict.line);
      // Proof fields are text, so the verifier's integers are compared in decimal form: 120
      // matches "120" but not "0120".
      EXPECT_EQ(std::to_string(answer["meters"].get<int>()), fields.at("meters"));
      EXPECT_EQ(std::to_string(answer["fish"].get<int>()), fields.at("fish"));
      EXPECT_EQ(std::to_string(answer["frames"].get<int>()), fields.at("frames"));
    }
  }
}

}  // namespace
}  // namespace golden
