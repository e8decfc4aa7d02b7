// The data transfer of the browser: the page (page/save_folder.js) sends the save folder to the
// ranking service at its own origin for a transfer code and back, downloads it as a file and
// reads one the player picks, and reloads itself around a restored save.
#pragma once

#include "app/save_transfer.h"

namespace web {

class PageTransfer : public pawsprint::SaveTransferHost {
 public:
  PageTransfer();
  ~PageTransfer() override;
  PageTransfer(const PageTransfer&) = delete;
  PageTransfer& operator=(const PageTransfer&) = delete;

  std::optional<bool> storageKept() const override;
  void issueCode(pawsprint::TransferDone done) override;
  void restore(const std::string& code, pawsprint::TransferDone done) override;
  void exportSave(pawsprint::TransferDone done) override;
  void importSave(pawsprint::TransferDone done) override;

  /// The page's answer to the request under way (called through pawsprint_transfer_answer).
  void answer(const pawsprint::TransferAnswer& answer);

 private:
  pawsprint::TransferDone waiting_;
};

}  // namespace web
