#include "web/page_transfer.h"

#include <emscripten.h>

#include <array>
#include <string>

namespace web {
namespace {

PageTransfer* current = nullptr;

// The page's words for its answers (save_folder.js), in the order of TransferAnswer::Kind.
constexpr std::array<pawsprint::TransferAnswer::Kind, 6> kKinds{
    pawsprint::TransferAnswer::Kind::Code,       pawsprint::TransferAnswer::Kind::Exported,
    pawsprint::TransferAnswer::Kind::NoSuchCode, pawsprint::TransferAnswer::Kind::Unreachable,
    pawsprint::TransferAnswer::Kind::BadFile,    pawsprint::TransferAnswer::Kind::Restoring};

// clang-format off
// -1: the page cannot tell; 0: the browser may clear the saves; 1: it keeps them.
EM_JS(int, pageStorageKept, (), {
  return Module.savesPersistent === true ? 1 : Module.savesPersistent === false ? 0 : -1;
});

EM_JS(void, askPage, (const char* what, const char* code), {
  Module.saveTransfer(UTF8ToString(what), UTF8ToString(code));
});
// clang-format on

}  // namespace

PageTransfer::PageTransfer() {
  current = this;
}

PageTransfer::~PageTransfer() {
  current = nullptr;
}

std::optional<bool> PageTransfer::storageKept() const {
  const int kept = pageStorageKept();
  if (kept < 0) {
    return std::nullopt;
  }
  return kept == 1;
}

void PageTransfer::issueCode(pawsprint::TransferDone done) {
  waiting_ = std::move(done);
  askPage("issue", "");
}

void PageTransfer::restore(const std::string& code, pawsprint::TransferDone done) {
  waiting_ = std::move(done);
  askPage("restore", code.c_str());
}

void PageTransfer::exportSave(pawsprint::TransferDone done) {
  waiting_ = std::move(done);
  askPage("export", "");
}

void PageTransfer::importSave(pawsprint::TransferDone done) {
  waiting_ = std::move(done);
  askPage("import", "");
}

void PageTransfer::answer(const pawsprint::TransferAnswer& answer) {
  if (waiting_) {
    const pawsprint::TransferDone done = waiting_;
    done(answer);
  }
}

}  // namespace web

// The page's answer: `kind` indexes the kinds above; `text` is the code for a code.
extern "C" EMSCRIPTEN_KEEPALIVE void pawsprint_transfer_answer(int kind, const char* text) {
  if (web::current == nullptr || kind < 0 || kind >= static_cast<int>(web::kKinds.size())) {
    return;
  }
  web::current->answer({web::kKinds[static_cast<std::size_t>(kind)], text ? text : ""});
}
