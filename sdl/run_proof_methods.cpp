/*
 * Connects the game's two run reports to the session's proof recorder: the start report begins a
 * recording at the current frame, and the end report closes it and passes on the proof, if one
 * came out.
 */
#include "sdl/run_proof_methods.h"

#include "engine/platform/view.h"
#include "engine/scene/director.h"

namespace sdl {
namespace {

// The bridge has checked the arguments against the signature before a method runs.
const std::string& text(const engine::HostArguments& arguments) {
  return std::get<std::string>(arguments.at(0));
}

}  // namespace

void registerRunProofMethods(engine::HostBridge& bridge, const RunProofMethods& names,
                             Session& session, std::function<void(std::string)> onProof) {
  bridge.registerStaticMethod(names.className, names.began, names.textSignature,
                              [&session](const engine::HostArguments& arguments) {
                                // With no view yet, the design size stands in as the run's screen.
                                const engine::View* view = engine::Director::instance().getView();
                                session.proofs().begin(
                                    text(arguments), session.frame(),
                                    view != nullptr ? view->frameSize() : engine::kDesignSize);
                              });
  bridge.registerStaticMethod(
      names.className, names.ended, names.textSignature,
      [&session, deliver = std::move(onProof)](const engine::HostArguments& arguments) {
        // An end without a start, or a record grown too large, gives no proof, and then onProof is
        // not called.
        if (auto proof = session.proofs().end(text(arguments), session.frame())) {
          deliver(std::move(*proof));
        }
      });
}

}  // namespace sdl
